// Puts every global table of the engine back into its start-up state. Start-up calls it once;
// each test calls it so it starts from the same state as a fresh process.
#pragma once

void ResetProgramState();
