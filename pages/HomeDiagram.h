// The home page's block diagram, painted by code in the language of the moment: the inputs, the wires between
// the block buttons, the mixer, the output names and the captions of the preset rows. The block buttons
// themselves are widgets laid over it.
#pragma once

class QPainter;

void PaintHomeDiagram(QPainter& painter, bool english);
