// The response graph's "All Bypass" watermark: the text's outline stroked seven times in a faint blue for
// the glow, then filled white. Each stroke of an antialiased outline this size takes milliseconds, so each
// language and plot size is drawn once in a run and shared by every graph.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

class CBypassWatermark
{
public:
    // The watermark in a language (0 English, any other value Chinese) for a plot of this size; drawn at the
    // first call for them.
    static const CBypassWatermark& Of(int language, QSize plot);

    CBypassWatermark(const QString& text, QSize plot);

    const QImage& Image() const { return m_image; }
    // Where the image's top-left corner goes, in graph client coordinates.
    QPoint At() const { return m_at; }

private:
    QImage m_image;
    QPoint m_at;
};
