// Renders every skinned control in each of its states, in both languages, and the whole bitmap set, to
// PNG sheets in a folder (default build/screenshots), so that a person can look at them.
//   QT_QPA_PLATFORM=offscreen control_shots [folder]
#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ButtonRadio.h"
#include "controls/ComBoxBtn.h"
#include "controls/DropBtn.h"
#include "controls/DropListBox.h"
#include "controls/DynamicLED.h"
#include "controls/EnglishEdit.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/Scale.h"
#include "controls/SourceStatic.h"
#include "controls/SxGroupBox.h"
#include "controls/TabCtrlEx.h"
#include "controls/TransparentStatic.h"
#include "controls/XPButton.h"
#include "controls/XPStyleButton.h"
#include "platform/CtrlId.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"
#include "pages/ValueRow.h"
#include "platform/Fonts.h"
#include "platform/Language.h"
#include "platform/Resources.h"
#include "res/BitmapSet.h"
#include "res/resource.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Shot = std::pair<QString, QPixmap>;

// Output folder, set once in main from argv[1] or the default. SaveSheet writes every sheet into
// it.
QString g_outDir;

// Set in main to the shown page-coloured widget before any sheet runs. Every control is made a
// child of it, and Grab reads its pixels from it.
QWidget* g_stage = nullptr;

// The page-coloured stage the controls sit on, as on a dialog.
QWidget* Stage() { return g_stage; }

// Reads from the stage, not the widget, so the shot holds the page colour around the control and
// anything drawn over it. For example, a 100 x 20 widget at (20, 20) with margin 4 grabs the stage
// rect at (16, 16), 108 x 28.
QPixmap Grab(QWidget* w, int margin = 4)
{
    const QRect r = w->geometry().adjusted(-margin, -margin, margin, margin);
    return Stage()->grab(r);
}

// Sends a synthetic enter event at local (2, 2), with window and global positions mapped from it.
// The control takes its hover look without the real pointer moving.
void Enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), w->mapTo(w->window(), QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

// Clears the hover state set by Enter, so the next shot starts from the normal look.
void Leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// The event's own button is NoButton for moves and LeftButton otherwise, while the held-buttons
// mask defaults to LeftButton. Moves therefore read as a drag, and releases must pass Qt::NoButton
// as the mask, as every caller does.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Lays shots out in rows with captions and saves the sheet. Every cell is as large as its own shot and
// caption; a row wraps before it passes the sheet's width.
void SaveSheet(const QString& name, const std::vector<Shot>& shots, int maxWidth = 960)
{
    const QFont caption = UiFont(-12);
    const QFontMetrics fm(caption);
    const int captionHeight = 18;
    const int gap = 12;
    std::vector<QPoint> at;
    // Layout pass. A cell's width is the larger of its picture and its caption text. It wraps only
    // when it is not first in its row, so a cell wider than maxWidth still gets placed. For
    // example, with maxWidth 960 and cells 400 wide, cells start at x 12 and 424; the third would
    // end at 1236, so it wraps to x 12 one row lower.
    int x = gap, y = gap, rowHeight = 0, sheetWidth = 0;
    for (const auto& [label, pm] : shots) {
        const int w = std::max(pm.width(), fm.horizontalAdvance(label));
        const int h = captionHeight + pm.height();
        // A tiny maxWidth, such as the 4 or 2 used by NumericSheet, wraps every cell after the
        // first, which gives one shot per row.
        if (x > gap && x + w > maxWidth) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        at.emplace_back(x, y);
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
        // x has already moved past the cell's trailing gap, so the sheet width includes a right
        // margin.
        sheetWidth = std::max(sheetWidth, x);
    }
    // With no shots, the sheet is 1 x 24 (gap, empty row, gap), because the width is clamped to
    // stay a valid pixmap.
    QPixmap sheet(std::max(sheetWidth, 1), y + rowHeight + gap);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setFont(caption);
    p.setPen(QColor(60, 60, 60));
    for (size_t i = 0; i < shots.size(); ++i) {
        // The caption rect runs from the cell's x to the sheet's width, so captions wider than the
        // cell spill right rather than being clipped. The picture sits below the 18-pixel caption
        // band.
        p.drawText(QRect(at[i].x(), at[i].y(), sheet.width(), captionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   shots[i].first);
        p.drawPixmap(at[i].x(), at[i].y() + captionHeight, shots[i].second);
    }
    p.end();
    const QString path = g_outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    // The file format follows the .png suffix. The path is then printed, one per line, on stdout.
    sheet.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Page-sized bitmaps are plain faces: shown at half size on a sheet of their own.
bool IsBackground(const BitmapEntry& e) { return e.look == BmpLook::Background || e.look == BmpLook::PageBackground; }

// One sheet per table language of every non-background entry, captioned by id. Then one sheet of
// all backgrounds from every language, at half size on a wider 1100-pixel sheet.
void BitmapSheets()
{
    for (BmpLang lang : {BmpLang::English, BmpLang::Chinese, BmpLang::Neutral}) {
        std::vector<Shot> shots;
        for (const BitmapEntry& e : BitmapTable()) {
            if (e.lang != lang || IsBackground(e))
                continue;
            shots.emplace_back(QString::number(e.id), Bitmap(e.id));
        }
        const char* name = lang == BmpLang::English ? "bitmaps_en"
            : lang == BmpLang::Chinese              ? "bitmaps_cn"
                                                    : "bitmaps_neutral";
        SaveSheet(QString::fromLatin1(name), shots);
    }
    std::vector<Shot> backgrounds;
    for (const BitmapEntry& e : BitmapTable()) {
        if (IsBackground(e))
            backgrounds.emplace_back(
                QStringLiteral("%1 (half size)").arg(e.id),
                Bitmap(e.id).scaled(e.width / 2, e.height / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    SaveSheet(QStringLiteral("backgrounds"), backgrounds, 1100);
}

// Each button sits at (20, 20), and the previous one is hidden only after the next is shown, so
// every grab holds exactly one button.
void BitButtonSheet(const QString& suffix, bool english)
{
    std::vector<Shot> shots;
    // Records normal, hover (after Enter) and down (after a press at the centre). It then releases
    // and leaves, so the next call starts from the normal look.
    auto states = [&](CBitButton& b, const QString& what) {
        const QPoint c(b.width() / 2, b.height() / 2);
        shots.emplace_back(what + QStringLiteral(" normal"), Grab(&b));
        Enter(&b);
        shots.emplace_back(what + QStringLiteral(" hover"), Grab(&b));
        Mouse(&b, QEvent::MouseButtonPress, c);
        shots.emplace_back(what + QStringLiteral(" down"), Grab(&b));
        Mouse(&b, QEvent::MouseButtonRelease, c, Qt::NoButton);
        Leave(&b);
    };
    CBitButton page(Stage());
    page.move(20, 20);
    const UINT normal = english ? IDB_PAGE_EN : IDB_PAGE_CN;
    const UINT selected = english ? IDB_PAGE_EN_SELECTED : IDB_PAGE_CN_SELECTED;
    // All six ids are 4 past their base, and the three checked ones come from the selected run.
    // Only the checked state changes the face.
    page.SetBitmaps(normal + 4, normal + 4, normal + 4, selected + 4, selected + 4, selected + 4);
    page.show();
    states(page, QStringLiteral("page"));
    page.SetChecked(true);
    states(page, QStringLiteral("page selected"));

    CBitButton connect(Stage());
    connect.move(20, 20);
    if (english)
        connect.SetBitmaps(IDB_CONNECT_EN, IDB_CONNECT_EN_HOVER, IDB_CONNECT_EN_HOVER, IDB_DISCONNECT_EN,
                           IDB_DISCONNECT_EN_HOVER, IDB_DISCONNECT_EN_HOVER);
    else
        connect.SetBitmaps(IDB_CONNECT_CN, IDB_CONNECT_CN_HOVER, IDB_CONNECT_CN_HOVER, IDB_DISCONNECT_CN,
                           IDB_DISCONNECT_CN_HOVER, IDB_DISCONNECT_CN_HOVER);
    connect.show();
    page.hide();
    states(connect, QStringLiteral("connect"));
    connect.SetChecked(true);
    states(connect, QStringLiteral("connected"));

    CBitButton volume(Stage());
    volume.move(20, 20);
    // Only the three unchecked faces are given, so the button is shown unchecked and then
    // disabled.
    volume.SetBitmaps(IDB_VOLUME_UP, IDB_VOLUME_UP_HOVER, IDB_VOLUME_UP_HOVER);
    volume.show();
    connect.hide();
    states(volume, QStringLiteral("volume up"));
    volume.setEnabled(false);
    shots.emplace_back(QStringLiteral("volume up, disabled"), Grab(&volume));

    CBitButton led(Stage());
    led.move(20, 20);
    // Disabled pictures for off and on. The button stays disabled, and SetChecked flips which one
    // is drawn.
    led.SetDisabledBitmaps(IDB_LINK_OFF, IDB_LINK_ON);
    led.setEnabled(false);
    led.show();
    volume.hide();
    shots.emplace_back(QStringLiteral("link indicator off"), Grab(&led));
    led.SetChecked(true);
    shots.emplace_back(QStringLiteral("link indicator on"), Grab(&led));

    // No bitmaps at all: the caption and its text colours make the whole face.
    CBitButton caption(Stage());
    caption.move(20, 20);
    caption.setText(english ? QStringLiteral("Caption") : QStringLiteral("标题"));
    caption.resize(90, 26);
    caption.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0));
    caption.show();
    led.hide();
    states(caption, QStringLiteral("no bitmap, caption"));
    caption.setEnabled(false);
    shots.emplace_back(QStringLiteral("no bitmap, disabled"), Grab(&caption));
    SaveSheet(QStringLiteral("bitbutton_") + suffix, shots);
}

// Three sliders, one at a time at (20, 20): a volume slider with active pictures and a transparent
// thumb, a value slider with one picture per part, and a vertical fader with a margin.
void SliderSheet()
{
    std::vector<Shot> shots;
    CBitmapSlider volume(Stage());
    volume.move(20, 20);
    volume.SetChannelBitmaps(IDB_VOLUME_CHANNEL, IDB_VOLUME_CHANNEL_ACTIVE, false);
    volume.SetThumbBitmaps(IDB_VOLUME_THUMB, IDB_VOLUME_THUMB_ACTIVE, true);
    volume.SetRange(0, 50);
    volume.show();
    for (int pos : {0, 25, 50}) {
        volume.SetPos(pos);
        shots.emplace_back(QStringLiteral("volume %1").arg(pos), Grab(&volume));
    }
    volume.setFocus();
    volume.repaint(); // the focus look shows from the paint after the focus
    volume.SetPos(30);
    shots.emplace_back(QStringLiteral("volume 30, focus"), Grab(&volume));
    volume.clearFocus();
    // Enable(false) is the slider's own call here, not QWidget::setEnabled, and the grab shows its
    // disabled look.
    volume.Enable(false);
    shots.emplace_back(QStringLiteral("volume disabled"), Grab(&volume));
    volume.hide();

    CBitmapSlider value(Stage());
    value.move(20, 20);
    value.SetChannelBitmaps(IDB_VALUE_CHANNEL, IDB_VALUE_CHANNEL, false);
    value.SetThumbBitmaps(IDB_VALUE_THUMB, IDB_VALUE_THUMB, false);
    value.SetMargin(0, 2, 0, 2);
    value.SetRange(0, 100);
    value.SetPos(40);
    value.show();
    shots.emplace_back(QStringLiteral("value 40, opaque thumb"), Grab(&value));
    // Same thumb bitmap with the transparency flag set, to compare with the opaque thumb at value
    // 40.
    value.SetThumbBitmaps(IDB_VALUE_THUMB, IDB_VALUE_THUMB, true);
    value.SetPos(70);
    shots.emplace_back(QStringLiteral("value 70, transparent thumb"), Grab(&value));
    value.hide();

    CBitmapSlider fader(Stage());
    fader.move(20, 20);
    fader.SetChannelBitmaps(IDB_FADER_CHANNEL, IDB_FADER_CHANNEL_ACTIVE, false);
    fader.SetThumbBitmaps(IDB_FADER_THUMB, IDB_FADER_THUMB_ACTIVE, true);
    fader.SetMargin(22, 0, 0, 0);
    fader.SetVertical(true);
    fader.SetRange(0, 99);
    fader.show();
    for (int pos : {0, 50, 99}) {
        fader.SetPos(pos);
        shots.emplace_back(QStringLiteral("fader %1").arg(pos), Grab(&fader));
    }
    fader.Enable(false);
    shots.emplace_back(QStringLiteral("fader disabled"), Grab(&fader));
    SaveSheet(QStringLiteral("slider"), shots);
}

// A combo with a drop list, shown normal, hovered, disabled and open, then a drop button with two
// items.
void ComboSheet(const QString& suffix, bool english)
{
    std::vector<Shot> shots;
    CComBoxBtn combo(Stage());
    combo.move(20, 20);
    combo.SetBitmaps(IDB_COMBO_NORMAL, IDB_COMBO_HOVER);
    combo.CreateDropList(Stage(), IDC_SOURCE_NOTIFY);
    combo.SetHoverFocus(true);
    combo.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0));
    // Only the third item depends on the language, and SetCurSel(2) below selects it, so the shown
    // text differs between the en and cn sheets.
    for (const char* item : {"VOD", "BGM", english ? "Optical/Coaxial" : "光纤/同轴", "HDMI"})
        combo.AddString(QString::fromUtf8(item));
    combo.SetCurSel(2);
    combo.show();
    shots.emplace_back(QStringLiteral("normal"), Grab(&combo));
    Enter(&combo);
    shots.emplace_back(QStringLiteral("hover"), Grab(&combo));
    Leave(&combo);
    combo.setEnabled(false);
    shots.emplace_back(QStringLiteral("disabled"), Grab(&combo));
    combo.setEnabled(true);

    // The open list, drawn under the button as it appears on screen.
    combo.DropWnd()->ShowAt(combo.DropRect());
    combo.List()->setCurrentRow(1); // hover highlight
    // Lets the row change repaint the list before it is grabbed.
    QApplication::processEvents();
    const QPixmap button = Grab(&combo, 0);
    const QPixmap list = combo.DropWnd()->grab();
    QPixmap open(std::max(button.width(), list.width()), button.height() + list.height() - 1);
    open.fill(BmpColor::Page);
    QPainter p(&open);
    p.drawPixmap(0, 0, button);
    p.drawPixmap(0, button.height() - 1, list);
    p.end();
    shots.emplace_back(QStringLiteral("open, item 1 under the pointer"), open);
    // Hidden again so the open list does not stay up during later sheets.
    combo.DropWnd()->hide();

    CDropBtn drop(Stage());
    drop.move(20, 60);
    drop.resize(120, 22);
    drop.Setup(100);
    drop.List()->AddString(english ? QStringLiteral("First") : QStringLiteral("第一"));
    drop.List()->AddString(english ? QStringLiteral("Second") : QStringLiteral("第二"));
    drop.setText(english ? QStringLiteral("Drop button") : QStringLiteral("下拉按钮"));
    drop.show();
    shots.emplace_back(QStringLiteral("drop button"), Grab(&drop));
    // No Leave follows, since the drop button goes away when the function returns.
    Enter(&drop);
    shots.emplace_back(QStringLiteral("drop button hover"), Grab(&drop));
    SaveSheet(QStringLiteral("combo_") + suffix, shots);
}

// Text static, English edit, radios and check box, group box styles and progress bar, each kind
// hidden before the next is placed at the same spot.
void SmallControlsSheet(const QString& suffix, bool english)
{
    std::vector<Shot> shots;
    CFontStatic value(Stage());
    value.setGeometry(20, 20, 40, 20);
    value.SetBackgroundColor(0xCBCBCB);
    value.SetFontStyle(QString(), 16, 0x000000, 1);
    value.SetCentered(true);
    value.SetText(QStringLiteral("25"));
    value.show();
    shots.emplace_back(QStringLiteral("font static, volume value"), Grab(&value));
    CFontStatic label(Stage());
    label.setGeometry(20, 60, 200, 24);
    label.SetFontStyle(QStringLiteral("Arial"), 20, 0x800000, 1);
    label.SetText(english ? QStringLiteral("Output gain") : QStringLiteral("输出增益"));
    label.show();
    shots.emplace_back(QStringLiteral("font static, height 20"), Grab(&label));
    value.hide();
    label.hide();

    CEnglishEdit edit(Stage());
    edit.setGeometry(20, 20, 160, 22);
    edit.setText(QStringLiteral("Preset01"));
    edit.show();
    shots.emplace_back(QStringLiteral("English edit"), Grab(&edit));
    edit.hide();

    CButtonRadio radioA(CButtonRadio::Kind::Radio, Stage());
    CButtonRadio radioB(CButtonRadio::Kind::Radio, Stage());
    CButtonRadio check(CButtonRadio::Kind::CheckBox, Stage());
    radioA.setText(english ? QStringLiteral("Level 0") : QStringLiteral("等级 0"));
    radioB.setText(english ? QStringLiteral("Level 1") : QStringLiteral("等级 1"));
    check.setText(english ? QStringLiteral("Bypass") : QStringLiteral("旁通"));
    // Sized from sizeHint after setText, so the text must be set first or the geometry will not
    // fit the caption.
    radioA.setGeometry(QRect(QPoint(20, 20), radioA.sizeHint()));
    radioB.setGeometry(QRect(QPoint(20, 50), radioB.sizeHint()));
    check.setGeometry(QRect(QPoint(20, 80), check.sizeHint()));
    radioA.SetTextColor(RGB(0, 0, 160));
    radioA.setChecked(true);
    // All three are shown together at y 20, 50 and 80, and each is grabbed on its own with a
    // 4-pixel margin.
    for (QWidget* w : {static_cast<QWidget*>(&radioA), static_cast<QWidget*>(&radioB), static_cast<QWidget*>(&check)})
        w->show();
    shots.emplace_back(QStringLiteral("radio checked, blue text"), Grab(&radioA));
    shots.emplace_back(QStringLiteral("radio unchecked"), Grab(&radioB));
    shots.emplace_back(QStringLiteral("check box"), Grab(&check));
    check.setChecked(true);
    shots.emplace_back(QStringLiteral("check box checked"), Grab(&check));
    radioA.hide();
    radioB.hide();
    check.hide();

    const QString title = english ? QStringLiteral("Volume limits") : QStringLiteral("音量限制");
    CSxGroupBox group(Stage(), title);
    group.setGeometry(20, 20, 200, 90);
    group.show();
    shots.emplace_back(QStringLiteral("group box etched"), Grab(&group));
    group.SetBoxStyle(CSxGroupBox::Double);
    shots.emplace_back(QStringLiteral("group box double"), Grab(&group));
    group.SetBoxStyle(CSxGroupBox::Flat);
    shots.emplace_back(QStringLiteral("group box flat"), Grab(&group));
    // Back to Etched before the disabled shot, so that shot differs from the first only by being
    // disabled.
    group.SetBoxStyle(CSxGroupBox::Etched);
    group.setEnabled(false);
    shots.emplace_back(QStringLiteral("group box disabled"), Grab(&group));
    group.setEnabled(true);
    group.SetTitle(QString());
    shots.emplace_back(QStringLiteral("group box, no title"), Grab(&group));
    group.hide();

    CGradientProgressCtrl progress(Stage());
    progress.setGeometry(20, 20, 255, 18);
    // Positions 1, 60, 125 and 250 cover both ends and the middle of the 1 to 250 range.
    progress.SetRange(1, 250);
    progress.show();
    for (int pos : {1, 60, 125, 250}) {
        progress.SetPos(pos);
        shots.emplace_back(QStringLiteral("progress %1 of 1..250").arg(pos), Grab(&progress));
    }
    progress.ShowPercent(true);
    progress.SetPos(200);
    shots.emplace_back(QStringLiteral("progress with percent"), Grab(&progress));
    SaveSheet(QStringLiteral("small_") + suffix, shots);
}

// Both literals are read as UTF-8, so the Chinese captions keep their characters.
QString Pick(bool english, const char* en, const char* cn) { return QString::fromUtf8(english ? en : cn); }

void XPButtonSheet(const QString& suffix, bool english)
{
    std::vector<Shot> shots;
    // Walks unchecked and then checked through normal, hover and pressed, six shots per button. It
    // ends unchecked so later shots start from there.
    auto states = [&](CXPButton& b, const QString& what) {
        const QPoint c(b.width() / 2, b.height() / 2);
        for (const bool checked : {false, true}) {
            b.SetChecked(checked);
            const QString name = what + (checked ? QStringLiteral(" checked") : QString());
            shots.emplace_back(name + QStringLiteral(" normal"), Grab(&b));
            Enter(&b);
            shots.emplace_back(name + QStringLiteral(" hover"), Grab(&b));
            Mouse(&b, QEvent::MouseButtonPress, c);
            shots.emplace_back(name + QStringLiteral(" pressed"), Grab(&b));
            Mouse(&b, QEvent::MouseButtonRelease, c, Qt::NoButton);
            Leave(&b);
        }
        b.SetChecked(false);
    };
    // A band button as the equaliser pages set it: one face for the unchecked states, one for the checked.
    CXPButton band(Stage());
    band.setGeometry(20, 20, 32, 24);
    // Offset 3 from the band base ids; the caption counts bands from 1, so this is band 4.
    const UINT b = 3;
    // Member-function pointers hand the same id to all three unchecked setters, and the next loop
    // does the same for the checked ones.
    for (auto set : {&CXPButton::SetNormalBitmap, &CXPButton::SetPressedBitmap, &CXPButton::SetHoverBitmap})
        (band.*set)(IDB_BAND + b);
    for (auto set :
         {&CXPButton::SetCheckedBitmap, &CXPButton::SetCheckedPressedBitmap, &CXPButton::SetCheckedHoverBitmap})
        (band.*set)(IDB_BAND_SELECTED + b);
    band.show();
    states(band, QStringLiteral("band 4"));
    // Resized only after the state shots, so the stretched face is one extra shot.
    band.resize(56, 28);
    shots.emplace_back(QStringLiteral("band 4 at 56 x 28 (stretched)"), Grab(&band));
    band.hide();

    // Plain faces with a caption in the default colours: white, red while checked.
    CXPButton caption(Stage());
    caption.setGeometry(20, 20, 110, 30);
    // Here the unchecked states take the SELECTED faces and the checked states the plain ones.
    caption.SetNormalBitmap(IDB_PLAIN_FACE_SELECTED);
    caption.SetHoverBitmap(IDB_PLAIN_FACE_SELECTED_HOVER);
    caption.SetPressedBitmap(IDB_PLAIN_FACE_SELECTED_HOVER);
    caption.SetCheckedBitmap(IDB_PLAIN_FACE);
    caption.SetCheckedHoverBitmap(IDB_PLAIN_FACE_HOVER);
    caption.SetCheckedPressedBitmap(IDB_PLAIN_FACE_HOVER);
    caption.setText(Pick(english, "Output 1", "输出 1"));
    caption.show();
    states(caption, QStringLiteral("caption"));
    caption.setText(Pick(english, "A caption far too long for it", "一个对按钮来说太长的标题文字"));
    shots.emplace_back(QStringLiteral("long caption, cut with an ellipsis"), Grab(&caption));
    caption.hide();

    // The checked-pressed picture is left unset; the shot records how the button draws when one of
    // its six is missing.
    CXPButton five(Stage());
    five.setGeometry(20, 20, 80, 30);
    five.setText(Pick(english, "Mute", "静音"));
    five.SetNormalBitmap(IDB_PLAIN_FACE);
    five.SetCheckedBitmap(IDB_PLAIN_FACE_SELECTED);
    five.SetPressedBitmap(IDB_PLAIN_FACE);
    five.SetHoverBitmap(IDB_PLAIN_FACE_HOVER);
    five.SetCheckedHoverBitmap(IDB_PLAIN_FACE_SELECTED_HOVER);
    five.show();
    shots.emplace_back(QStringLiteral("five of six bitmaps: nothing"), Grab(&five));
    SaveSheet(QStringLiteral("xpbutton_") + suffix, shots);
}

// The scale's buddy is named by control id, so both widgets get ids first and the read-out label
// is 2401 before SetBuddyId.
void ScaleSheet()
{
    std::vector<Shot> shots;
    CScale scale(Stage());
    SetCtrlId(&scale, 2400);
    scale.setGeometry(20, 20, 64, 232);
    scale.LoadBitmaps(IDB_SCALE_BACKGROUND, IDB_SCALE_THUMB, IDB_SCALE_THUMB_PRESSED);
    // 0 dB at the offset, 60 dB below it, 12 dB above: 17 pixels for 6 dB, as the marks are drawn.
    scale.SetScale(60, 12, 48);
    QLabel readout(Stage());
    SetCtrlId(&readout, 2401);
    readout.setGeometry(90, 20, 70, 20);
    scale.SetBuddyId(2401);
    scale.show();
    readout.show();
    // One area covers the scale, the read-out and a 4-pixel margin, so each shot shows the value
    // text beside the thumb.
    const QRect area = scale.geometry().united(readout.geometry()).adjusted(-4, -4, 4, 4);
    // By the scale's set-up, value 60 is 0 dB; 30 and 0 below are 30 and 60 dB under it.
    scale.SetValue(60);
    shots.emplace_back(QStringLiteral("default erase colour (red), 0 dB"), Stage()->grab(area));
    scale.SetBkColor(kDialogFace);
    for (const int value : {60, 30, 0}) {
        scale.SetValue(value);
        shots.emplace_back(QStringLiteral("page colour, value %1").arg(value), Stage()->grab(area));
    }
    // A drag to the top, with the read-out.
    scale.SetValue(60);
    // Presses 20 pixels below the thumb's top so the press lands on the thumb. It then drags far
    // above the control, and then 100 pixels down before letting go. The moves carry the left
    // button, so they count as a drag.
    Mouse(&scale, QEvent::MouseButtonPress, QPoint(35, scale.ThumbY() + 20));
    Mouse(&scale, QEvent::MouseMove, QPoint(35, -100));
    shots.emplace_back(QStringLiteral("dragged to the top, held"), Stage()->grab(area));
    Mouse(&scale, QEvent::MouseMove, QPoint(35, 100));
    Mouse(&scale, QEvent::MouseButtonRelease, QPoint(35, 100), Qt::NoButton);
    shots.emplace_back(QStringLiteral("dragged down, released"), Stage()->grab(area));
    SaveSheet(QStringLiteral("scale"), shots);
}

// Every shape-colour pair is reset, set to blink and stepped by hand through its timer, giving a
// dark and a bright shot each.
void LedSheet()
{
    std::vector<Shot> shots;
    CDynamicLED led(Stage());
    led.setGeometry(20, 20, 20, 20);
    led.show();
    const std::pair<UINT, const char*> colours[] = {{CDynamicLED::Red, "red"},
                                                    {CDynamicLED::Green, "green"},
                                                    {CDynamicLED::Blue, "blue"},
                                                    {CDynamicLED::Yellow, "yellow"}};
    for (const auto& [shape, shapeName] :
         {std::pair<UINT, const char*>{CDynamicLED::Circle, "circle"}, {CDynamicLED::Square, "square"}}) {
        for (const auto& [code, name] : colours) {
            led.ResetLED(code, shape, 0);
            led.SetBlink(true);
            led.ResetLED(code, shape, 500);
            // If the blink does not start at phase 0, one extra tick brings it there, so the next
            // two ticks give dark and then bright for every colour.
            if (led.Phase() != 0)
                led.OnTimer();
            led.OnTimer();
            shots.emplace_back(QStringLiteral("%1 %2 dark").arg(QLatin1String(name), QLatin1String(shapeName)),
                               Grab(&led));
            led.OnTimer();
            shots.emplace_back(QStringLiteral("%1 %2 bright").arg(QLatin1String(name), QLatin1String(shapeName)),
                               Grab(&led));
        }
    }
    led.ResetLED(CDynamicLED::Red, CDynamicLED::Circle, 0);
    SaveSheet(QStringLiteral("led"), shots, 720);
}

// A source label, a transparent label in seven static styles over a striped backdrop, and a tab
// control.
void LabelSheet(const QString& suffix, bool english)
{
    std::vector<Shot> shots;
    CSourceStatic source(Stage());
    source.setGeometry(20, 20, 120, 24);
    source.setText(Pick(english, "Optical", "光纤"));
    source.show();
    shots.emplace_back(QStringLiteral("source static"), Grab(&source));
    source.SetTextColor(RGB(0, 0, 200));
    source.SetColor(RGB(255, 0, 0));
    shots.emplace_back(QStringLiteral("source static, blue text, SetColor(red)"), Grab(&source));
    source.hide();

    // A striped backdrop shows what the transparent label leaves alone.
    QWidget backdrop(Stage());
    backdrop.setGeometry(16, 16, 188, 52);
    backdrop.setAutoFillBackground(true);
    // A 16 x 16 tile whose left 8 pixels take the second colour, so the backdrop shows vertical
    // stripes 8 pixels wide.
    QPixmap stripes(16, 16);
    stripes.fill(QColor(206, 222, 240));
    {
        QPainter p(&stripes);
        p.fillRect(0, 0, 8, 16, QColor(232, 214, 200));
    }
    QPalette pal = backdrop.palette();
    pal.setBrush(QPalette::Window, QBrush(stripes));
    backdrop.setPalette(pal);
    backdrop.show();
    CTransparentStatic label(Stage());
    label.setGeometry(20, 20, 180, 44);
    label.show();
    // Kept above the backdrop sibling, so the label draws over the stripes.
    label.raise();
    using T = CTransparentStatic;
    struct Style
    {
        unsigned style;
        const char* what;
        const char* en;
        const char* cn;
    };
    // Style flags from CTransparentStatic; 0 gives the default left, word-wrapped look. The last
    // two rows differ only by SS_NOPREFIX.
    const Style styles[] = {
        {0, "left, word-wrapped", "Reverb time and echo delay of the effect", "效果的混响时间与回声延时设置"},
        {T::SS_CENTER, "centred", "Reverb time and echo delay of the effect", "效果的混响时间与回声延时设置"},
        {T::SS_RIGHT | T::SS_CENTERIMAGE, "right, one line, centred vertically", "Output gain", "输出增益"},
        {T::SS_CENTERIMAGE | T::SS_ENDELLIPSIS, "end ellipsis", "Reverb time and echo delay of the effect",
         "效果的混响时间与回声延时设置"},
        {T::SS_CENTERIMAGE | T::SS_PATHELLIPSIS, "path ellipsis", "/home/user/presets/living room/evening.dia",
         "/home/user/预设/客厅/晚上.dia"},
        {T::SS_CENTERIMAGE, "& as a mnemonic", "&Store preset", "存储预设(&S)"},
        {T::SS_CENTERIMAGE | T::SS_NOPREFIX, "no prefix", "&Store preset", "存储预设(&S)"},
    };
    // The backdrop reaches 4 pixels past the label on each side, and the grab adds 4 more, so the
    // stripes frame every shot.
    const QRect area = backdrop.geometry().adjusted(-4, -4, 4, 4);
    for (const Style& st : styles) {
        // One label serves every style: style first, then text, then the grab.
        label.SetStaticStyle(st.style);
        label.SetText(Pick(english, st.en, st.cn));
        shots.emplace_back(QStringLiteral("transparent static, ") + QLatin1String(st.what), Stage()->grab(area));
    }
    label.SetTextColor(RGB(160, 0, 0));
    shots.emplace_back(QStringLiteral("transparent static, red text"), Stage()->grab(area));
    label.hide();
    backdrop.hide();

    CTabCtrlEx tabs(Stage());
    tabs.setGeometry(20, 20, 260, 120);
    // The tab control takes each new page widget as its own.
    for (const auto& [en, cn] : {std::pair{"EQ", "均衡"}, std::pair{"MIX", "混音"}, std::pair{"Limiter", "限幅器"}})
        tabs.addTab(new QWidget, Pick(english, en, cn));
    tabs.show();
    shots.emplace_back(QStringLiteral("tab control"), Grab(&tabs));
    SaveSheet(QStringLiteral("labels_") + suffix, shots);
}

// The soft look, which only a subclass turns on.
class SoftXPStyleButton : public CXPStyleButton
{
public:
    // SetSolid(false) in the constructor is what turns the soft look on.
    explicit SoftXPStyleButton(QWidget* parent) : CXPStyleButton(parent) { SetSolid(false); }
};

void XPStyleButtonSheet(const QString& suffix, bool english)
{
    std::vector<Shot> shots;
    CXPStyleButton button(Stage());
    button.setGeometry(20, 20, 110, 30);
    button.setText(Pick(english, "Apply", "应用"));
    button.show();
    shots.emplace_back(QStringLiteral("first face"), Grab(&button));
    // Pressed near the centre of the 110 x 30 button, then released before the flag changes face.
    Mouse(&button, QEvent::MouseButtonPress, QPoint(50, 15));
    shots.emplace_back(QStringLiteral("first face, pressed"), Grab(&button));
    Mouse(&button, QEvent::MouseButtonRelease, QPoint(50, 15), Qt::NoButton);
    button.SetColorFlag(false);
    shots.emplace_back(QStringLiteral("second face"), Grab(&button));
    button.setEnabled(false);
    shots.emplace_back(QStringLiteral("second face, disabled"), Grab(&button));
    button.hide();

    SoftXPStyleButton soft(Stage());
    soft.setGeometry(20, 20, 110, 30);
    soft.show();
    shots.emplace_back(QStringLiteral("soft look (subclass)"), Grab(&soft));
    Enter(&soft);
    shots.emplace_back(QStringLiteral("soft look, pointer over it"), Grab(&soft));
    Leave(&soft);
    SaveSheet(QStringLiteral("xpstylebutton_") + suffix, shots);
}

// Value rows of the pages: edit, spin and slider, in the kinds the pages use.
void NumericSheet(const QString& suffix)
{
    // One value row per number format, with a sample value and whether the row has a slider.
    struct Row
    {
        const char* what;
        NumFormat format;
        int value;
        bool slider;
    };
    const Row rows[] = {
        {"gain (20)", {NumScaledWhole, 0, 50, 1.0, 40.0}, 34, true},
        {"delay ms (0)", {NumDelayMs, 0, 566, 0, 0}, 477, true},
        {"delay m (1)", {NumDelayMetres, 0, 566, 0, 0}, 476, true},
        {"delay ft (2)", {NumDelayFeet, 0, 566, 0, 0}, 476, true},
        {"band gain (10)", {NumScaled, 0, 300, 0.1, 20.0}, 2, false},
        {"Q (11)", {NumQ, 0, 299, 0, 0}, 99, false},
        {"frequency (4)", {NumInteger, 20, 20000, 0, 0}, 1000, false},
        {"attack (5)", {NumAttack, 0, 106, 0, 0}, 3, false},
        {"threshold (21)", {NumScaledDb, 0, 80, 0.5, 30.0}, 80, false},
        {"gate (14)", {NumGate, 0, 100, 0, 0}, 0, false},
        {"decay (16)", {NumSeconds, 0, 100, 0, 0}, 25, false},
    };
    std::vector<Shot> shots;
    for (const Row& r : rows) {
        // The row's spec puts 1 in its last field only for slider rows, and only those get a
        // horizontal slider look.
        CValueRow row(Stage(), {r.format, 0, 0, r.slider ? 1 : 0},
                      r.slider ? std::optional(SliderLook::Horizontal()) : std::nullopt);
        // Slider rows move to x 210, leaving room for their slider as placed by the row. The edit
        // is 48 wide, with the 16-pixel spin right after it.
        const int x = r.slider ? 210 : 10;
        row.Place({x, 10, 48, 20}, {x + 48, 10, 16, 20}, {5, 9});
        row.SetValue(r.value);
        row.SetVisible(true);
        // Runs posted events so the value set above is drawn before the grab.
        QApplication::processEvents();
        // Edit and spin, plus the slider when there is one; an empty QRect adds nothing to the
        // union.
        const QRect area = QRect(x, 10, 64, 20).united(r.slider ? row.Slider()->geometry() : QRect());
        shots.emplace_back(QString::fromLatin1(r.what), Stage()->grab(area.adjusted(-4, -4, 4, 4)));
    }
    {
        CNumEdit edit(Stage());
        edit.setGeometry(10, 10, 80, 20);
        edit.SetRange(0, 5);
        edit.SetKind(NumPageText);
        edit.setReadOnly(true);
        edit.SetWindowText(QStringLiteral("32X(3200ms)"));
        edit.show();
        shots.emplace_back(QStringLiteral("release (6)"), Grab(&edit));
    }
    // maxWidth 4 puts one row per line, so the sheet is a single column.
    SaveSheet(QStringLiteral("numeric_") + suffix, shots, 4);

    std::vector<Shot> faders;
    // The row is rebuilt for each pass and destroyed at the end of it, so the second grab shows
    // only the held fader.
    for (const bool held : {false, true}) {
        CValueRow row(Stage(), {{NumPercent, 0, 99, 0, 0}, 0, 0, 1}, SliderLook::Vertical());
        row.Place({10, 172, 40, 20}, {50, 172, 16, 20}, {0, 6});
        row.SetValue(75);
        row.SetVisible(true);
        if (held)
            Mouse(row.Spin(), QEvent::MouseButtonPress, {8, 3});
        QApplication::processEvents();
        faders.emplace_back(QStringLiteral("mix (13)") + (held ? QStringLiteral(", up held") : QString()),
                            Stage()->grab(QRect(0, 2, 70, 194)));
        if (held)
            Mouse(row.Spin(), QEvent::MouseButtonRelease, {8, 3}, Qt::NoButton);
    }
    SaveSheet(QStringLiteral("numeric_fader_") + suffix, faders, 2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Relative default folder, resolved against the current directory.
    g_outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    // mkpath also makes missing parents. If it fails, the tool exits with 1 before any sheet is
    // drawn.
    if (!QDir().mkpath(g_outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(g_outDir));
        return 1;
    }
    // Dialogs use Arial 8; the controls inherit it as they would from their dialog.
    QApplication::setFont(UiFont(-11));
    // A 700 x 500 page-coloured window that every control is placed on and grabbed from.
    QWidget stage;
    stage.setAutoFillBackground(true);
    QPalette pal = stage.palette();
    pal.setColor(QPalette::Window, BmpColor::Page);
    stage.setPalette(pal);
    stage.resize(700, 500);
    stage.show();
    g_stage = &stage;
    // The bitmap set is installed before the first sheet asks for a bitmap.
    InstallBitmapSet();
    BitmapSheets();
    SliderSheet();
    ScaleSheet();
    LedSheet();
    // Bitmaps, slider, scale and LED sheets are drawn once. The rest run twice, with g_nLanguage 0
    // and the en suffix, then 1 and cn.
    for (const bool english : {true, false}) {
        g_nLanguage = english ? 0 : 1;
        const QString suffix = english ? QStringLiteral("en") : QStringLiteral("cn");
        BitButtonSheet(suffix, english);
        ComboSheet(suffix, english);
        SmallControlsSheet(suffix, english);
        XPButtonSheet(suffix, english);
        LabelSheet(suffix, english);
        XPStyleButtonSheet(suffix, english);
        NumericSheet(suffix);
    }
    return 0;
}
