// The response graph's client background: black, a grey frame, the level texts down the left margin and the
// frequency texts under the plot. It depends on the layout alone, so each layout is drawn once in a run and
// shared by every graph.
#pragma once

#include "model/Geometry.h"

#include <QFont>
#include <QImage>
#include <QSize>

class CGraphAxes
{
public:
    // The background of a client area of this size with this plot rectangle; drawn at the first call for them.
    static const QImage& Of(QSize client, const Rect& plot);
    // The font of every text on the graph.
    static QFont Font();

private:
    static QImage Draw(QSize client, const Rect& plot);
};
