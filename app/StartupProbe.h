// Start-up measurement: with SONAVELT_EXIT_AFTER_FIRST_PAINT set, the program prints its resident memory
// when the main view has first been painted, then quits. The start-up benchmark reads that line.
#pragma once

void NoteFirstPaint();
