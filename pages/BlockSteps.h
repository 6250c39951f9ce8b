// Steps wait for the value they step from: while the screen shows a value that is not the one to step from yet
// (the processor's is still to come), every control that steps from it holds its steps and shows them held,
// and the controls that set a value outright, and the edits, work as before.
#pragma once

class QWidget;

// Blocks or frees the steps of every stepping control inside `area`, whatever its kind: our own controls
// through their SetStepsBlocked, Qt's list boxes, spin boxes and sliders through CHeldSteps. A list that is
// open is a window of its own and is left alone.
void BlockSteps(const QWidget* area, bool blocked);
