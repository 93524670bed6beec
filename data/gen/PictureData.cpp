/*
 * Draws the pictures that go into the shipped picture folder and writes each one to disk.
 * MakePictureFolders first makes every subfolder named by PictureSubfolders under "BitmapImages".
 * It then takes each entry of ShippedPictures in turn: it makes a white image of the entry's size,
 * runs the entry's drawing on it, and hands the result to Save, which picks the file format from
 * the name. The north arrow metafile is written last. The drawing functions share the colour
 * constants and the Pen and Fill helpers. Each helper sets painter state that stays in force until
 * the next call, so the order of calls inside a drawing decides how every shape looks.
 */
#include "PictureData.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <vector>

#include "draw/metafile/MetafileWriter.h"
#include "draw/picture/PictureWriter.h"
#include "settings/Folders.h"

namespace krvvu::sample {

namespace {

// The shared colours of the drawings. Every picture is 120 pixels wide, so the coordinates below
// assume a 120 by 90 image, or 120 by 120 for the door.
const QColor kInk(0, 0, 0);
const QColor kWood(150, 100, 50);
const QColor kLinen(240, 235, 220);
const QColor kFabric(70, 110, 180);
const QColor kWater(170, 210, 240);
const QColor kLeaf(60, 150, 60);
const QColor kSteel(170, 170, 175);
const QColor kRed(200, 40, 40);

using Drawing = std::function<void(QPainter&)>;

// One shipped picture. draw paints onto an image that is already width by height and filled white;
// its coordinates must fit that size.
struct Picture {
    const char* folder;
    const char* file;  // its extension chooses the format
    int width;
    int height;
    Drawing draw;
};

// Square caps and mitre joins keep the corners of rectangles sharp. The pen replaces the previous
// one, so every later shape uses it until Pen is called again.
void Pen(QPainter& p, int width = 2, QColor colour = kInk) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

// The brush persists like the pen, so each filled shape takes the most recent Fill.
void Fill(QPainter& p, QColor colour) {
    p.setBrush(colour);
}

// Outer white rim, inner water basin, and a steel drain on the left, drawn in that order so each
// one covers the one before.
void Bathtub(QPainter& p) {
    Pen(p);
    Fill(p, Qt::white);
    p.drawRoundedRect(8, 10, 104, 70, 10, 10);
    Fill(p, kWater);
    p.drawRoundedRect(18, 18, 84, 54, 20, 20);
    Fill(p, kSteel);
    p.drawEllipse(QPoint(30, 45), 4, 4);
}

void Toilet(QPainter& p) {
    Pen(p);
    Fill(p, Qt::white);
    p.drawRect(25, 6, 50, 18);
    p.drawEllipse(28, 24, 44, 60);
    Fill(p, kWater);
    p.drawEllipse(36, 34, 28, 40);
}

// The bed is centred in the 120-wide picture. For width 100: left is 10, there are two pillows,
// and pw is (100-8-18)/2 = 37. The pillows start at x 20 and x 63, and the second ends at 100,
// inside the linen, which ends at 106. For width 56: left is 32, there is one pillow, and pw is
// 36, spanning x 42 to 78.
void Bed(QPainter& p, int width) {
    const int left = (120 - width) / 2;
    Pen(p);
    Fill(p, kWood);
    p.drawRect(left, 4, width, 82);
    Fill(p, kLinen);
    p.drawRect(left + 4, 8, width - 8, 74);
    Fill(p, Qt::white);
    // Only beds wider than 60 get two pillows.
    const int pillows = width > 60 ? 2 : 1;
    const int pw = (width - 8 - 6 * (pillows + 1)) / pillows;
    for (int i = 0; i < pillows; ++i) p.drawRoundedRect(left + 10 + i * (pw + 6), 12, pw, 14, 4, 4);
    Fill(p, kFabric);
    p.drawRect(left + 4, 36, width - 8, 46);
    // A thin white line across the blanket, drawn after it so it stays on top.
    Pen(p, 1, Qt::white);
    p.drawLine(left + 6, 42, left + width - 6, 42);
}

// The wheels are drawn first. The body, from y 16 to 74, then covers the inner part of each wheel
// (y 10 to 18 and 72 to 80), leaving only the tyre edges showing.
void Car(QPainter& p) {
    Pen(p);
    Fill(p, kInk);
    for (int x : {22, 80})
        for (int y : {10, 72}) p.drawRect(x, y, 18, 8);
    Fill(p, kRed);
    p.drawRoundedRect(8, 16, 104, 58, 16, 16);
    Fill(p, QColor(60, 60, 80));
    p.drawRect(66, 22, 16, 46);
    p.drawRect(26, 24, 10, 42);
    // The red roof goes last, between the two dark windscreens.
    Fill(p, kRed);
    p.drawRect(36, 24, 30, 42);
}

// A five-point hull with the pointed bow at the right, two wooden seats, and a keel line along y
// 45, all drawn on top of the hull.
void Boat(QPainter& p) {
    Pen(p);
    Fill(p, Qt::white);
    const QPoint hull[] = {{6, 30}, {80, 22}, {114, 45}, {80, 68}, {6, 60}};
    p.drawPolygon(hull, 5);
    Fill(p, kWood);
    p.drawRect(20, 36, 12, 18);
    p.drawRect(56, 34, 12, 22);
    Pen(p, 1);
    p.drawLine(6, 45, 114, 45);
}

void Armchair(QPainter& p) {
    Pen(p);
    Fill(p, kFabric);
    p.drawRect(20, 8, 80, 18);
    p.drawRect(20, 26, 16, 58);
    p.drawRect(84, 26, 16, 58);
    Fill(p, QColor(110, 150, 210));
    p.drawRect(36, 26, 48, 58);
}

// Five legs spaced 72 degrees apart, each 40 long from the centre (60,45). They are drawn before
// the seat, whose radius of 28 hides their inner ends.
void OfficeChair(QPainter& p) {
    Pen(p, 3);
    for (int i = 0; i < 5; ++i) {
        // A fresh transform each pass, so the rotations do not add up. A point is turned about the
        // origin and then moved to the centre, so (0,-40) ends 40 pixels from (60,45) at 72 times
        // i degrees.
        QTransform t;
        t.translate(60, 45);
        t.rotate(72.0 * i);
        p.drawLine(t.map(QPoint(0, 0)), t.map(QPoint(0, -40)));
    }
    Pen(p);
    Fill(p, QColor(50, 50, 50));
    p.drawEllipse(QPoint(60, 45), 28, 28);
    Fill(p, kFabric);
    p.drawRect(36, 8, 48, 10);
}

// Drawn on the 120 by 120 image: a tall door leaf with four lighter panels in two columns and two
// rows, and a steel knob.
void PanelDoor(QPainter& p) {
    Pen(p);
    Fill(p, kWood);
    p.drawRect(30, 4, 60, 112);
    Fill(p, QColor(175, 125, 70));
    for (int y : {12, 64}) {
        p.drawRect(38, y, 18, 44);
        p.drawRect(64, y, 18, 44);
    }
    Fill(p, kSteel);
    p.drawEllipse(QPoint(84, 62), 3, 3);
}

// Four dark burners, then a second pass puts a red centre in each. The centres must come after the
// burners or the burners would cover them.
void Stove(QPainter& p) {
    Pen(p);
    Fill(p, Qt::white);
    p.drawRect(10, 6, 100, 78);
    Fill(p, QColor(50, 50, 50));
    for (int x : {38, 82})
        for (int y : {28, 62}) p.drawEllipse(QPoint(x, y), 13, 13);
    Fill(p, kRed);
    for (int x : {38, 82})
        for (int y : {28, 62}) p.drawEllipse(QPoint(x, y), 5, 5);
}

void Sink(QPainter& p) {
    Pen(p);
    Fill(p, kSteel);
    p.drawRect(8, 10, 104, 70);
    Fill(p, kWater);
    p.drawRoundedRect(16, 24, 40, 48, 6, 6);
    p.drawRoundedRect(64, 24, 40, 48, 6, 6);
    Fill(p, kInk);
    p.drawRect(56, 12, 8, 10);
}

// The pot at the centre, then eight leaves around it. save and restore undo each translate and
// rotate, so every leaf turns 45 degrees from the original frame. Each leaf spans 10 to 42 above
// the centre, so its inner end lies over the pot, whose radius is 20.
void Plant(QPainter& p) {
    Pen(p);
    Fill(p, kWood);
    p.drawEllipse(QPoint(60, 45), 20, 20);
    Fill(p, kLeaf);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(60, 45);
        p.rotate(45.0 * i);
        p.drawEllipse(QPoint(0, -26), 8, 16);
        p.restore();
    }
}

// Seen from above: the shoulders as a wide ellipse, with the head on top at the centre.
void Person(QPainter& p) {
    Pen(p);
    Fill(p, kFabric);
    p.drawEllipse(18, 28, 84, 34);
    Fill(p, QColor(110, 80, 50));
    p.drawEllipse(QPoint(60, 45), 15, 15);
}

// Six pockets at the corners and at the middle of the long sides of the felt, at x 14, 60 and 106
// on both rails, plus one cue ball.
void PoolTable(QPainter& p) {
    Pen(p);
    Fill(p, kWood);
    p.drawRect(6, 10, 108, 70);
    Fill(p, QColor(20, 120, 60));
    p.drawRect(14, 18, 92, 54);
    Fill(p, kInk);
    for (int x : {14, 60, 106})
        for (int y : {18, 72}) p.drawEllipse(QPoint(x, y), 5, 5);
    Fill(p, Qt::white);
    p.drawEllipse(QPoint(40, 45), 3, 3);
}

// Three cushions, each 26 wide and 27 apart, start at x 20, 47 and 74. The last ends at 100, where
// the right arm begins.
void Sofa(QPainter& p) {
    Pen(p);
    Fill(p, kFabric);
    p.drawRect(6, 16, 108, 20);
    p.drawRect(6, 36, 14, 40);
    p.drawRect(100, 36, 14, 40);
    Fill(p, QColor(110, 150, 210));
    for (int i = 0; i < 3; ++i) p.drawRect(20 + i * 27, 36, 26, 40);
}

// The chairs are drawn first, so the table top, from y 18 to 72, covers the part of each chair
// under it.
void DiningTable(QPainter& p) {
    Pen(p);
    Fill(p, kFabric);
    for (int x : {30, 70}) {
        p.drawRect(x, 4, 20, 16);
        p.drawRect(x, 70, 20, 16);
    }
    Fill(p, kWood);
    p.drawRect(16, 18, 88, 54);
}

// A bench top with a steel vice, two thick tool lines and a red box. Pen(p) restores the default
// pen before the box.
void Workbench(QPainter& p) {
    Pen(p);
    Fill(p, kWood);
    p.drawRect(6, 20, 108, 50);
    Fill(p, kSteel);
    p.drawRect(12, 12, 22, 14);
    Pen(p, 3, QColor(60, 60, 60));
    p.drawLine(50, 34, 90, 34);
    p.drawLine(50, 48, 80, 58);
    Pen(p);
    Fill(p, kRed);
    p.drawRect(84, 44, 16, 10);
}

// Thick steel pipes come first. Pen(p) then resets to the thin black pen before the round tank is
// drawn over the pipe ends.
void WaterHeater(QPainter& p) {
    Pen(p, 4, kSteel);
    p.drawLine(60, 4, 60, 20);
    p.drawLine(80, 8, 80, 22);
    Pen(p);
    Fill(p, Qt::white);
    p.drawEllipse(QPoint(60, 50), 34, 34);
    Fill(p, kRed);
    p.drawRect(52, 42, 16, 16);
}

// A white frame with four water-coloured panes, each 36 by 30.
void WindowPane(QPainter& p) {
    Pen(p);
    Fill(p, Qt::white);
    p.drawRect(14, 6, 92, 78);
    Fill(p, kWater);
    for (int x : {22, 62})
        for (int y : {14, 48}) p.drawRect(x, y, 36, 30);
}

// Four overlapping dark crown circles, then a lighter middle and the trunk dot, each drawn over
// the last.
void Tree(QPainter& p) {
    Pen(p);
    Fill(p, QColor(40, 120, 40));
    for (const QPoint& c : {QPoint(44, 36), QPoint(76, 36), QPoint(60, 60), QPoint(60, 28)}) p.drawEllipse(c, 24, 24);
    Fill(p, kLeaf);
    p.drawEllipse(QPoint(60, 45), 18, 18);
    Fill(p, kWood);
    p.drawEllipse(QPoint(60, 45), 5, 5);
}

// The folder, file name, size and drawing of each shipped picture. The file's extension decides
// its format in Save, so the list mixes BMP, GIF and JPEG on purpose. The bed lambdas pass widths
// of 100 and 56. The yard tree.jpg entry is the picture that the data maker copies beside the
// sample plan.
std::vector<Picture> ShippedPictures() {
    return {
        {"bath", "bathtub.bmp", 120, 90, Bathtub},
        {"bath", "toilet.gif", 100, 90, Toilet},
        {"beds", "double-bed.jpg", 120, 90, [](QPainter& p) { Bed(p, 100); }},
        {"beds", "single-bed.bmp", 120, 90, [](QPainter& p) { Bed(p, 56); }},
        {"cars-boats", "car.gif", 120, 90, Car},
        {"cars-boats", "boat.bmp", 120, 90, Boat},
        {"chairs", "armchair.bmp", 120, 90, Armchair},
        {"chairs", "office-chair.jpg", 120, 90, OfficeChair},
        {"doors", "panel-door.gif", 120, 120, PanelDoor},
        {"kitchen", "stove.bmp", 120, 90, Stove},
        {"kitchen", "sink.jpg", 120, 90, Sink},
        {"misc", "plant.gif", 120, 90, Plant},
        {"people", "person.bmp", 120, 90, Person},
        {"recreation", "pool-table.jpg", 120, 90, PoolTable},
        {"sofas", "sofa.gif", 120, 90, Sofa},
        {"tables", "dining-table.bmp", 120, 90, DiningTable},
        {"tools-equip", "workbench.jpg", 120, 90, Workbench},
        {"utility", "water-heater.gif", 120, 90, WaterHeater},
        {"windows", "window.bmp", 120, 90, WindowPane},
        {"yard", "tree.jpg", 120, 90, Tree},
    };
}

// A north arrow: a ring, a four-pointed star and the letter N, in a
// 1-inch square of 1440 units.
QByteArray NorthArrow() {
    metafile::WmfWriter w(0, 0, 1440, 1440, 1440);
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(1440, 1440);
    // Each Create call returns a handle that Select later makes current. A selection holds until
    // another object of the same kind is selected, so every shape after it takes the pen and brush
    // chosen last.
    const int pen = w.CreatePen(0, 20, 0x000000);
    const int white = w.CreateBrush(0, 0xFFFFFF);
    const int dark = w.CreateBrush(0, 0x503010);
    const int light = w.CreateBrush(0, 0xE0C8A0);
    w.Select(pen);
    w.Select(white);
    // The ring spans 220 to 1220 across and 260 to 1260 down, so its centre is (720,760). That is
    // the point where the four star arms meet.
    w.Ellipse(220, 260, 1220, 1260);
    w.Select(dark);
    // The dark north arm runs from its tip at y 200 down to a base at y 760, between x 640 and
    // 800.
    const PlanPoint north[] = {{720, 200}, {800, 760}, {720, 760}, {640, 760}};
    w.Polygon(north);
    w.Select(light);
    const PlanPoint south[] = {{720, 1320}, {800, 760}, {640, 760}};
    w.Polygon(south);
    // The east and west arms are thin, only 120 units high (y 700 to 820), and are drawn after the
    // long south arm.
    const PlanPoint east[] = {{1280, 760}, {720, 700}, {720, 820}};
    w.Polygon(east);
    const PlanPoint west[] = {{160, 760}, {720, 700}, {720, 820}};
    w.Polygon(west);
    // A negative height asks GDI for the character height rather than the cell height, and 700 is
    // the GDI bold weight.
    w.Select(w.CreateFont(-200, "Arial", 700));
    // 1 is the GDI transparent background mode, so the letter does not paint a box over the ring.
    w.SetBkMode(1);
    w.SetTextColour(0x503010);
    w.SetTextAlign(6);  // centred on the point, top of the cell
    // The letter's top is at y 0 and its height is 200, so it ends at about the north tip at y
    // 200.
    w.TextOut(720, 0, "N");
    return w.Finish();
}

// Truncates any existing file. Returns false when the file cannot be opened or when fewer bytes
// are written than given.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The suffix test is case-sensitive. Any name not ending in ".gif" or ".jpg" is written as BMP.
// GIF goes through GifBytes and WriteBytes instead of QImage, and JPEG uses quality 90.
bool Save(const QString& path, const QImage& image) {
    if (path.endsWith(QLatin1String(".gif"))) return WriteBytes(path, GifBytes(image));
    if (path.endsWith(QLatin1String(".jpg"))) return image.save(path, "JPEG", 90);
    return image.save(path, "BMP");
}

}  // namespace

bool MakePictureFolders(const QString& dataFolder) {
    QDir root(dataFolder);
    for (const QString& sub : krvvu::PictureSubfolders()) {
        // mkpath also makes "BitmapImages" itself. It returns true when the folder already exists,
        // so running again over an old folder works.
        if (!root.mkpath(QStringLiteral("BitmapImages/") + sub)) {
            std::fprintf(stderr, "krvvu-mkdata: cannot make %s/BitmapImages/%s\n", qPrintable(dataFolder),
                         qPrintable(sub));
            return false;
        }
    }
    auto pathOf = [&](const char* folder, const char* file) {
        return root.filePath(QStringLiteral("BitmapImages/") + QLatin1String(folder) + QLatin1Char('/') +
                             QLatin1String(file));
    };
    for (const Picture& pic : ShippedPictures()) {
        QImage image(pic.width, pic.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            pic.draw(p);
        }
        const QString path = pathOf(pic.folder, pic.file);
        if (!Save(path, image)) {
            std::fprintf(stderr, "krvvu-mkdata: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    // Written after the bitmaps. Like plant.gif, it relies on "misc" being one of the subfolders
    // made above.
    const QString wmf = pathOf("misc", "north-arrow.wmf");
    if (!WriteBytes(wmf, NorthArrow())) {
        std::fprintf(stderr, "krvvu-mkdata: cannot write %s\n", qPrintable(wmf));
        return false;
    }
    return true;
}

}  // namespace krvvu::sample
