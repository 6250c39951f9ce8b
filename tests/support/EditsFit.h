// Whether the numeric edits of a screen show every value of their ranges whole: each edit's texts for every
// index of its range by its display kind (the limiter release, which its page writes, for every attack and
// release), measured as QLineEdit lays out its text. A text fits when its advance and one pixel for the cursor
// lie within the content rectangle less the text margins and the 2 pixels QLineEdit keeps on either side; a
// longer one is scrolled to its end, so its first characters are cut off.
#pragma once

#include "controls/BitButton.h"
#include "model/DataDefine.h"
#include "pages/NumEdit.h"
#include "pages/VeltroOutEQDlg.h"
#include "res/resource.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

// Width in pixels that `edit` gives its text line.
inline int TextRoom(const QLineEdit& edit)
{
    constexpr int kLineEditMargin = 2; // QLineEdit's own, left and right
    QStyleOptionFrame option;          // as QLineEdit::initStyleOption fills it
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit.isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return contents.marginsRemoved(edit.textMargins()).width() - 2 * kLineEditMargin;
}

// Width in pixels that `text` takes in `edit`'s text line.
inline int TextNeed(const QLineEdit& edit, const QString& text)
{
    return qRound(QFontMetricsF(edit.font()).horizontalAdvance(text)) + 1;
}

// Every text `edit` shows over its range.
inline QStringList TextsOfRange(const CNumEdit& edit)
{
    QStringList texts;
    const NumFormat& f = edit.Format();
    if (f.kind == NumPageText) {
        for (int attack = 0; attack <= kLimitAttackMax; ++attack)
            for (int release = 0; release <= kLimitReleaseMax; ++release)
                texts.push_back(CVeltroOutEQDlg::ReleaseText(attack, release));
        return texts;
    }
    for (int i = f.min; i <= f.max; ++i)
        if (const auto t = NumText(f, i))
            texts.push_back(QString::fromStdString(*t));
    return texts;
}

// The widest text of an edit's range in its font; edits of one format and font share it, so a screen is
// walked at the cost of its distinct formats.
inline QString WidestText(const CNumEdit& edit)
{
    static QHash<QString, QString> widest;
    const NumFormat& f = edit.Format();
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(edit.font().key())
                            .arg(f.kind)
                            .arg(f.min)
                            .arg(f.max)
                            .arg(f.step)
                            .arg(f.offset);
    const auto found = widest.constFind(key);
    if (found != widest.constEnd())
        return *found;
    const QFontMetricsF fm(edit.font());
    QString best;
    qreal bestWidth = -1;
    for (const QString& t : TextsOfRange(edit)) {
        const qreal w = fm.horizontalAdvance(t);
        if (w > bestWidth) {
            best = t;
            bestWidth = w;
        }
    }
    widest.insert(key, best);
    return best;
}

// The numeric edits of `screen` whose widest text does not fit, one line each; `walked` counts the edits.
inline QStringList UnfitEdits(const QWidget& screen, int* walked = nullptr)
{
    QStringList unfit;
    const QList<CNumEdit*> edits = screen.findChildren<CNumEdit*>();
    for (const CNumEdit* edit : edits) {
        const QString text = WidestText(*edit);
        const int need = TextNeed(*edit, text);
        const int room = TextRoom(*edit);
        if (need > room)
            unfit.push_back(QStringLiteral("%1 \"%2\": %3 px in %4").arg(edit->objectName(), text).arg(need).arg(room));
    }
    if (walked != nullptr)
        *walked = static_cast<int>(edits.size());
    return unfit;
}

// Clicks an output page's delay unit button until its delay edit shows `kind` (milliseconds, metres or feet);
// false when the page has no such edit or never shows that kind.
inline bool ShowDelayIn(QWidget& page, int kind)
{
    auto* unit = page.findChild<CBitButton*>(QStringLiteral("id%1").arg(IDC_OUT_DELAY_UNIT));
    const auto* delay = page.findChild<CNumEdit*>(QStringLiteral("id%1").arg(IDC_OUT_DELAY));
    if (unit == nullptr || delay == nullptr)
        return false;
    for (int i = 0; i < 3 && delay->GetKind() != kind; ++i)
        QTest::mouseClick(unit, Qt::LeftButton);
    return delay->GetKind() == kind;
}
