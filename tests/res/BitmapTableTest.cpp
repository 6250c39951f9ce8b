/*
 * Checks the bitmap table that InstallBitmapSet registers, both through the registry's Bitmap and
 * DrawBitmap calls and against the program's own source tree. Some tests paint every entry and
 * compare sizes and pixels: background looks must be drawn straight into the painter with the same
 * pixels as their pixmap and are never kept, while every other entry is kept. Other tests read
 * res/resource.h and the sources under the build's source root, so every IDB_ constant, id range
 * and literal id handed to a bitmap call must have an entry. The last tests check both language
 * labels against installed fonts, matching sizes across a control's states, and the transparency
 * key of the thumbs.
 */
#include "platform/Resources.h"
#include "res/BitmapSet.h"
#include "res/BitmapTable.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>

#include <map>
#include <set>

namespace {

// The source root is fixed when the test is compiled, so the scanning tests read that tree and not
// the installed program.
QString SourceDir() { return QStringLiteral(SONAVELT_SOURCE_DIR); }

// A file that cannot be opened reads as empty and simply yields no matches; the count checks in
// the scanning test catch a wrong root.
QString ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// IDB_ names and values declared in res/resource.h.
std::map<QString, unsigned> DeclaredBitmapIds()
{
    std::map<QString, unsigned> ids;
    // Matches decimal declarations such as "IDB_COMBO_NORMAL = 12", capturing the name and 12; a
    // name declared twice keeps its last value.
    static const QRegularExpression decl(QStringLiteral(R"(\b(IDB_\w+)\s*=\s*(\d+))"));
    auto it = decl.globalMatch(ReadAll(SourceDir() + QStringLiteral("/res/resource.h")));
    while (it.hasNext()) {
        const auto m = it.next();
        ids[m.captured(1)] = m.captured(2).toUInt();
    }
    return ids;
}

TEST(BitmapTable, IdsAreUniqueAndEveryEntryPaintsAtItsSize)
{
    // The set must be installed before Bitmap is called, or every lookup returns a null pixmap.
    InstallBitmapSet();
    std::set<UINT> seen;
    for (const BitmapEntry& e : BitmapTable()) {
        SCOPED_TRACE(e.id);
        // insert reports false for an id already seen, so a repeated table id fails here.
        EXPECT_TRUE(seen.insert(e.id).second);
        const QPixmap pm = Bitmap(e.id);
        ASSERT_FALSE(pm.isNull());
        EXPECT_EQ(pm.size(), QSize(e.width, e.height));
    }
    // Id 0 and ids missing from the table both give a null pixmap rather than failing.
    EXPECT_TRUE(Bitmap(0).isNull());
    EXPECT_TRUE(Bitmap(99999).isNull());
}

// Both background looks count as plain bitmaps that are drawn by their fills.
bool IsBackground(const BitmapEntry& e) { return e.look == BmpLook::Background || e.look == BmpLook::PageBackground; }

TEST(BitmapTable, BackgroundsAreDrawnPlainWithTheirBitmapsPixelsAndOnlyPicturesAreKept)
{
    InstallBitmapSet();
    const QPoint at(7, 5);
    const QColor outside(1, 2, 3);
    for (const BitmapEntry& e : BitmapTable()) {
        SCOPED_TRACE(e.id);
        if (!IsBackground(e)) {
            // Equal cache keys on two calls mean the same kept pixmap came back; different keys
            // mean it was painted anew.
            EXPECT_EQ(Bitmap(e.id).cacheKey(), Bitmap(e.id).cacheKey()) << "a picture is kept";
            continue;
        }
        EXPECT_NE(Bitmap(e.id).cacheKey(), Bitmap(e.id).cacheKey()) << "a background is painted anew, not kept";
        const QImage painted = Bitmap(e.id).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A 20-pixel margin in an unusual colour makes any drawing outside the bitmap visible.
        QImage drawn(e.width + 20, e.height + 20, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(outside);
        QPainter p(&drawn);
        DrawBitmap(p, at, e.id);
        p.end();
        // The drawn region must match the painted pixmap pixel for pixel. The points checked next
        // lie just outside its corners: up-left, down-right, right of the top row and below the
        // left column.
        EXPECT_EQ(drawn.copy(QRect(at, painted.size())), painted);
        for (const QPoint beside :
             {at - QPoint(1, 1), at + QPoint(e.width, e.height), at + QPoint(e.width, 0), at + QPoint(0, e.height)})
            EXPECT_EQ(drawn.pixelColor(beside), outside);
    }
    // The view's background: a page-coloured field between a top and a bottom bar, each edged by an accent line.
    const QImage view = Bitmap(IDB_VIEW_BACKGROUND_EN).toImage();
    // For the 1000-wide view background: rows 0 to 43 are bar, 44 and 45 accent, 46 to 633 page,
    // 634 accent, and 636 to 669 bar again.
    const std::pair<QPoint, QColor> looks[] = {
        {{500, 0}, BmpColor::Bar},      {{500, 43}, BmpColor::Bar},  {{500, 44}, BmpColor::Accent},
        {{500, 45}, BmpColor::Accent},  {{0, 46}, BmpColor::Page},   {{999, 633}, BmpColor::Page},
        {{500, 634}, BmpColor::Accent}, {{500, 636}, BmpColor::Bar}, {{999, 669}, BmpColor::Bar}};
    for (const auto& [where, colour] : looks)
        EXPECT_EQ(view.pixelColor(where), colour) << where.x() << ", " << where.y();
    // Both languages' backgrounds are the same fills.
    EXPECT_EQ(Bitmap(IDB_VIEW_BACKGROUND_CN).toImage(), view);
    EXPECT_EQ(Bitmap(IDB_HOME_BACKGROUND_CN).toImage(), Bitmap(IDB_HOME_BACKGROUND_EN).toImage());
}

TEST(BitmapTable, EveryBitmapIdOfTheCodeHasAnEntry)
{
    ASSERT_FALSE(SourceDir().isEmpty());
    const auto declared = DeclaredBitmapIds();
    // Guards against the parse silently finding nothing, which would make the loop below pass
    // vacuously.
    ASSERT_GT(declared.size(), 40u);
    for (const auto& [name, id] : declared)
        EXPECT_NE(FindBitmapEntry(id), nullptr) << name.toStdString() << " = " << id;
    // Ranges used as first id + index.
    const std::pair<unsigned, unsigned> ranges[] = {
        {IDB_PAGE_CN, kPageCount},          {IDB_PAGE_CN_SELECTED, kPageCount}, {IDB_PAGE_EN, kPageCount},
        {IDB_PAGE_EN_SELECTED, kPageCount}, {IDB_FBX, kFbxModeCount},           {IDB_FBX_HOVER, kFbxModeCount},
        {IDB_QUICK_CALL_EN_OVER, 4},        {IDB_QUICK_CALL_EN_AWAY, 4},        {IDB_QUICK_CALL_CN_OVER, 4},
        {IDB_QUICK_CALL_CN_AWAY, 4},        {IDB_EFFECT_PRESET_EN_OVER, 4},     {IDB_EFFECT_PRESET_EN_AWAY, 4},
        {IDB_EFFECT_PRESET_CN_OVER, 4},     {IDB_EFFECT_PRESET_CN_AWAY, 4}};
    // Code reaches these bitmaps as first id plus an index, so each id from first up to first +
    // count − 1 needs its own entry.
    for (const auto& [first, count] : ranges)
        for (unsigned i = 0; i < count; ++i)
            EXPECT_NE(FindBitmapEntry(first + i), nullptr) << first + i;

    // The program's code names bitmaps by these constants, or by numbers that must be in the table.
    static const QRegularExpression name(QStringLiteral(R"(\bIDB_\w+)"));
    // Captures the argument text of a bitmap-setting call up to its first closing parenthesis,
    // without crossing a semicolon.
    static const QRegularExpression literal(
        QStringLiteral(R"(\b(?:SetBitmaps|SetDisabledBitmaps?|SetChannelBitmaps|SetThumbBitmaps|SetMarkedLook|Bitmap))"
                       R"(\s*\(([^;]*?)\))"));
    // A number after '+' is an offset from a named first id, not an id.
    static const QRegularExpression number(QStringLiteral(R"((?<![\w.+])(?<!\+ )(\d+)(?![\w.]))"));
    // Counting files makes sure the walk really found sources and did not pass over an empty tree.
    int files = 0;
    for (const char* dir : {"app", "pages", "controls", "tabpages", "link", "platform", "res", "tools"}) {
        QDirIterator it(SourceDir() + QLatin1Char('/') + QLatin1String(dir),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString text = ReadAll(path);
            ++files;
            auto names = name.globalMatch(text);
            while (names.hasNext()) {
                const QString n = names.next().captured(0);
                // Any IDB_ name in the code, resource.h included, must be one that resource.h
                // declares.
                EXPECT_TRUE(declared.count(n)) << n.toStdString() << " in " << path.toStdString();
            }
            auto calls = literal.globalMatch(text);
            while (calls.hasNext()) {
                // The lookbehinds skip digits that follow a word character, a dot, '+' or "+ ". In
                // Bitmap(IDB_FBX + 2) the 2 is taken as an offset, and in 1.5 neither digit
                // counts.
                auto numbers = number.globalMatch(calls.next().captured(1));
                while (numbers.hasNext()) {
                    const unsigned id = numbers.next().captured(1).toUInt();
                    // Zero is accepted because it stands for no bitmap; Bitmap(0) is null, as the
                    // first test checks.
                    EXPECT_TRUE(id == 0 || FindBitmapEntry(id) != nullptr) << id << " in " << path.toStdString();
                }
            }
        }
    }
    EXPECT_GT(files, 10);
}

TEST(BitmapTable, LabelledBitmapsCarryBothLanguagesAndTheFontsHaveTheirGlyphs)
{
    // The test depends on this Chinese font and on Liberation Sans being installed; without them
    // it stops at the asserts.
    const QRawFont chinese =
        QRawFont::fromFont(QFont(QStringLiteral("WenQuanYi Micro Hei")), QFontDatabase::SimplifiedChinese);
    ASSERT_TRUE(chinese.isValid());
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
    for (const BitmapEntry& e : BitmapTable()) {
        SCOPED_TRACE(e.id);
        const QString en = QString::fromUtf8(e.english);
        const QString zh = QString::fromUtf8(e.chinese);
        // A label must exist in both languages or in neither.
        EXPECT_EQ(en.isEmpty(), zh.isEmpty());
        for (const QChar c : zh) {
            // ASCII characters are skipped; only characters from 0x80 up must have glyphs in the
            // Chinese font.
            if (c.unicode() >= 0x80) {
                EXPECT_TRUE(chinese.supportsCharacter(c)) << QString(c).toStdString();
            }
        }
        // A Chinese entry whose label is the same as the English one shows untranslated text.
        if (e.lang == BmpLang::Chinese && !zh.isEmpty()) {
            EXPECT_NE(en, zh);
        }
    }
}

TEST(BitmapTable, StatesOfOneControlShareTheirSize)
{
    // Each inner list holds the states or languages of one control, which are swapped in place and
    // so must share one size.
    const std::vector<std::vector<UINT>> sets = {
        {IDB_COMBO_NORMAL, IDB_COMBO_HOVER},
        {IDB_VOLUME_DOWN, IDB_VOLUME_DOWN_HOVER, IDB_VOLUME_UP, IDB_VOLUME_UP_HOVER},
        {IDB_LINK_OFF, IDB_LINK_ON},
        {IDB_CONNECT_EN, IDB_CONNECT_EN_HOVER, IDB_DISCONNECT_EN, IDB_DISCONNECT_EN_HOVER, IDB_CONNECT_CN,
         IDB_CONNECT_CN_HOVER, IDB_DISCONNECT_CN, IDB_DISCONNECT_CN_HOVER},
        {IDB_VOLUME_CHANNEL, IDB_VOLUME_CHANNEL_ACTIVE},
        {IDB_VOLUME_THUMB, IDB_VOLUME_THUMB_ACTIVE},
        {IDB_FADER_CHANNEL, IDB_FADER_CHANNEL_ACTIVE},
        {IDB_FADER_THUMB, IDB_FADER_THUMB_ACTIVE},
        {IDB_PAGE_EN, IDB_PAGE_EN_SELECTED, IDB_PAGE_CN, IDB_PAGE_CN_SELECTED, IDB_LINKED_MAIN_EN,
         IDB_LINKED_MAIN_CN_SELECTED, IDB_LINKED_SURRB_EN},
        {IDB_BLOCK_EQ_EN, IDB_BLOCK_EQ_EN_HOVER, IDB_BLOCK_EQ_CN, IDB_BLOCK_EQ_CN_HOVER, IDB_BLOCK_EFFECT_EN,
         IDB_BLOCK_EFFECT_CN_HOVER, IDB_BLOCK_LIMITER_EN, IDB_BLOCK_LIMITER_CN_HOVER},
        {IDB_BLOCK_GAIN_DELAY_EN, IDB_BLOCK_GAIN_DELAY_EN_HOVER, IDB_BLOCK_GAIN_DELAY_CN,
         IDB_BLOCK_GAIN_DELAY_CN_HOVER},
        {IDB_QUICK_CALL_EN_OVER, IDB_QUICK_CALL_EN_AWAY, IDB_QUICK_CALL_CN_OVER, IDB_QUICK_CALL_CN_AWAY,
         IDB_EFFECT_PRESET_EN_OVER, IDB_EFFECT_PRESET_EN_AWAY, IDB_EFFECT_PRESET_CN_OVER, IDB_EFFECT_PRESET_CN_AWAY},
        {IDB_SYS_DATA_EN_OVER, IDB_SYS_DATA_EN_AWAY, IDB_SYS_DATA_CN_OVER, IDB_SYS_DATA_CN_AWAY},
        {IDB_LANGUAGE, IDB_LANGUAGE_HOVER, IDB_LANGUAGE_CHECKED, IDB_LANGUAGE_CHECKED_HOVER},
    };
    for (const auto& set : sets) {
        // The first id of each set gives the size every other member must match.
        const BitmapEntry* first = FindBitmapEntry(set.front());
        ASSERT_NE(first, nullptr);
        for (UINT id : set) {
            const BitmapEntry* e = FindBitmapEntry(id);
            ASSERT_NE(e, nullptr) << id;
            EXPECT_EQ(QSize(e->width, e->height), QSize(first->width, first->height)) << id;
        }
    }
    // Sizes the sliders are built for.
    EXPECT_EQ(FindBitmapEntry(IDB_VOLUME_CHANNEL)->width, 167);
    EXPECT_EQ(FindBitmapEntry(IDB_VOLUME_THUMB)->width, 10);
    EXPECT_EQ(FindBitmapEntry(IDB_FADER_CHANNEL)->height, 160);
    EXPECT_EQ(FindBitmapEntry(IDB_VALUE_CHANNEL)->width, 199);
    EXPECT_EQ(FindBitmapEntry(IDB_VALUE_THUMB)->height, 18);
    // The view background is 1000 pixels wide, matching the x = 999 probes of its colours above.
    EXPECT_EQ(FindBitmapEntry(IDB_VIEW_BACKGROUND_CN)->width, 1000);
}

TEST(BitmapTable, TransparentThumbsCarryTheirKeyInTheTopLeftPixel)
{
    InstallBitmapSet();
    // These thumbs are drawn with their top-left pixel as the transparency key; a point just below
    // the centre samples the body, which must not use the key colour.
    for (UINT id : {IDB_VOLUME_THUMB, IDB_VOLUME_THUMB_ACTIVE, IDB_FADER_THUMB, IDB_FADER_THUMB_ACTIVE}) {
        const QImage img = Bitmap(id).toImage();
        EXPECT_EQ(img.pixelColor(0, 0), BmpColor::Key) << id;
        // The body itself never uses the key colour.
        EXPECT_NE(img.pixelColor(img.width() / 2, img.height() / 2 + 2), BmpColor::Key) << id;
    }
}

} // namespace
