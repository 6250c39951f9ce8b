// Renders every skinned control in each of its states, in both languages, and the whole bitmap set, to
// PNG sheets in a folder (default build/screenshots), so that a person can look at them.
//   QT_QPA_PLATFORM=offscreen control_shots [folder]
#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ButtonRadio.h"
#include "controls/ComBoxBtn.h"
#include "controls/DropBtn.h"
#include "controls/DropListBox.h"
#include "controls/EnglishEdit.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/SxGroupBox.h"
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
#include <QPainter>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Shot = std::pair<QString, QPixmap>;

QString g_outDir;

QWidget* g_stage = nullptr;

// The page-coloured stage the controls sit on, as on a dialog.
QWidget* Stage() { return g_stage; }

QPixmap Grab(QWidget* w, int margin = 4)
{
    const QRect r = w->geometry().adjusted(-margin, -margin, margin, margin);
    return Stage()->grab(r);
}

void Enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), w->mapTo(w->window(), QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

void Leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Lays shots out in a grid with captions and saves the sheet.
void SaveSheet(const QString& name, const std::vector<Shot>& shots, int columns = 4)
{
    const QFont caption = UiFont(-12);
    const int captionHeight = 18;
    int cellW = 0, cellH = 0;
    for (const auto& [label, pm] : shots) {
        cellW = std::max({cellW, pm.width(), QFontMetrics(caption).horizontalAdvance(label)});
        cellH = std::max(cellH, pm.height());
    }
    cellW += 16;
    cellH += captionHeight + 12;
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    QPixmap sheet(cellW * std::min<int>(columns, static_cast<int>(shots.size())), cellH * rows);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setFont(caption);
    for (size_t i = 0; i < shots.size(); ++i) {
        const int x = static_cast<int>(i % columns) * cellW + 8;
        const int y = static_cast<int>(i / columns) * cellH + 4;
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRect(x, y, cellW, captionHeight), Qt::AlignLeft | Qt::AlignVCenter, shots[i].first);
        p.drawPixmap(x, y + captionHeight, shots[i].second);
    }
    p.end();
    const QString path = g_outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    sheet.save(path);
    std::printf("%s\n", qPrintable(path));
}

void BitmapSheets()
{
    for (BmpLang lang : {BmpLang::English, BmpLang::Chinese, BmpLang::Neutral}) {
        std::vector<Shot> shots;
        for (const BitmapEntry& e : BitmapTable()) {
            if (e.lang != lang || e.look == BmpLook::Background)
                continue;
            shots.emplace_back(QString::number(e.id), Bitmap(e.id));
        }
        const char* name = lang == BmpLang::English ? "bitmaps_en" : lang == BmpLang::Chinese ? "bitmaps_cn" : "bitmaps_neutral";
        SaveSheet(QString::fromLatin1(name), shots, 8);
    }
    std::vector<Shot> backgrounds;
    for (UINT id : {IDB_VIEW_BACKGROUND_CN, IDB_VIEW_BACKGROUND_EN})
        backgrounds.emplace_back(QString::number(id), Bitmap(id).scaled(500, 335, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    SaveSheet(QStringLiteral("backgrounds"), backgrounds, 2);
}

void BitButtonSheet(const QString& suffix, bool english)
{
    std::vector<Shot> shots;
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
    volume.SetBitmaps(IDB_VOLUME_UP, IDB_VOLUME_UP_HOVER, IDB_VOLUME_UP_HOVER);
    volume.show();
    connect.hide();
    states(volume, QStringLiteral("volume up"));
    volume.setEnabled(false);
    shots.emplace_back(QStringLiteral("volume up, disabled"), Grab(&volume));

    CBitButton led(Stage());
    led.move(20, 20);
    led.SetDisabledBitmaps(IDB_LINK_OFF, IDB_LINK_ON);
    led.setEnabled(false);
    led.show();
    volume.hide();
    shots.emplace_back(QStringLiteral("link indicator off"), Grab(&led));
    led.SetChecked(true);
    shots.emplace_back(QStringLiteral("link indicator on"), Grab(&led));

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
    SaveSheet(QStringLiteral("bitbutton_") + suffix, shots, 3);
}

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
    SaveSheet(QStringLiteral("slider"), shots, 4);
}

void ComboSheet(const QString& suffix, bool english)
{
    std::vector<Shot> shots;
    CComBoxBtn combo(Stage());
    combo.move(20, 20);
    combo.SetBitmaps(IDB_COMBO_NORMAL, IDB_COMBO_HOVER);
    combo.CreateDropList(Stage(), IDC_SOURCE_NOTIFY);
    combo.SetHoverFocus(true);
    combo.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0));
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
    Enter(&drop);
    shots.emplace_back(QStringLiteral("drop button hover"), Grab(&drop));
    SaveSheet(QStringLiteral("combo_") + suffix, shots, 3);
}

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
    radioA.setGeometry(QRect(QPoint(20, 20), radioA.sizeHint()));
    radioB.setGeometry(QRect(QPoint(20, 50), radioB.sizeHint()));
    check.setGeometry(QRect(QPoint(20, 80), check.sizeHint()));
    radioA.SetTextColor(RGB(0, 0, 160));
    radioA.setChecked(true);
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
    group.SetBoxStyle(CSxGroupBox::Etched);
    group.setEnabled(false);
    shots.emplace_back(QStringLiteral("group box disabled"), Grab(&group));
    group.setEnabled(true);
    group.SetTitle(QString());
    shots.emplace_back(QStringLiteral("group box, no title"), Grab(&group));
    group.hide();

    CGradientProgressCtrl progress(Stage());
    progress.setGeometry(20, 20, 255, 18);
    progress.SetRange(1, 250);
    progress.show();
    for (int pos : {1, 60, 125, 250}) {
        progress.SetPos(pos);
        shots.emplace_back(QStringLiteral("progress %1 of 1..250").arg(pos), Grab(&progress));
    }
    progress.ShowPercent(true);
    progress.SetPos(200);
    shots.emplace_back(QStringLiteral("progress with percent"), Grab(&progress));
    SaveSheet(QStringLiteral("small_") + suffix, shots, 3);
}

// Value rows of the pages: edit, spin and slider, in the kinds the pages use.
void NumericSheet(const QString& suffix)
{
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
        CValueRow row(Stage(), {r.format, 0, 0, r.slider ? 1 : 0},
                      r.slider ? std::optional(SliderLook::Horizontal()) : std::nullopt);
        const int x = r.slider ? 210 : 10;
        row.Place({x, 10, 48, 20}, {x + 48, 10, 16, 20}, {5, 9});
        row.SetValue(r.value);
        row.SetVisible(true);
        QApplication::processEvents();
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
    SaveSheet(QStringLiteral("numeric_") + suffix, shots, 4);

    std::vector<Shot> faders;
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
    g_outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    if (!QDir().mkpath(g_outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(g_outDir));
        return 1;
    }
    // Dialogs use Arial 8; the controls inherit it as they would from their dialog.
    QApplication::setFont(UiFont(-11));
    QWidget stage;
    stage.setAutoFillBackground(true);
    QPalette pal = stage.palette();
    pal.setColor(QPalette::Window, BmpColor::Page);
    stage.setPalette(pal);
    stage.resize(700, 500);
    stage.show();
    g_stage = &stage;
    InstallBitmapSet();
    BitmapSheets();
    SliderSheet();
    for (const bool english : {true, false}) {
        g_nLanguage = english ? 0 : 1;
        const QString suffix = english ? QStringLiteral("en") : QStringLiteral("cn");
        BitButtonSheet(suffix, english);
        ComboSheet(suffix, english);
        SmallControlsSheet(suffix, english);
        NumericSheet(suffix);
    }
    return 0;
}
