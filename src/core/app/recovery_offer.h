// What happens to recovery copies (editor/recovery.h) when a project opens: the desktop offers
// to restore them, the batch modes only say that they exist and where.
#pragma once

// After the desktop opened a project (at start-up or with Open): when copies newer than their
// elements exist, a question names them and their times. Yes writes each copy over its element
// file (the editor is not open yet, so the restored file is what every later run reads); No asks
// whether to discard them, and keeps them for the next opening unless the person says Yes.
void OfferRecoveryCopies();
// Batch modes: one information line naming the folder and the copies; nothing is restored.
void ReportRecoveryCopies();
