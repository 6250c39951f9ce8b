// Steps wait for the value they step from: while the screen shows a value that is not the one to step from yet
// (the processor's is still to come), every control that steps from it holds its steps and shows it, and the
// controls that set a value outright, and the edits, work as before.
#pragma once

class QWidget;

// Blocks or frees the steps of every spin and slider inside `area`.
void BlockSteps(const QWidget* area, bool blocked);
