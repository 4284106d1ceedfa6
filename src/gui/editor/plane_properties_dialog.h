// "Properties of plane %s": the pages General, Properties, Advanced, Conditions and Bits of one
// plane. The pages hold what the person edits; OK hands all of it to the engine, which keeps the
// dialog open when the General page's question is answered No.
#pragma once

class QWidget;

// 1 after OK, 2 after Cancel.
int ShowPlaneProperties(int plane, QWidget* parent);
