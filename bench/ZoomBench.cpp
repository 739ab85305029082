// The main window's views painted at zoom 1 and zoom 4 on the offscreen
// platform: a full repaint of the four views after every pixel changed, and
// the steps of a stroke (a pixel of a character shown in all 768 screen cells,
// and a pixel of the sprite), each as the window runs it from the mouse event
// to the pixels on screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <memory>

#include "editor/MainWindow.h"
#include "view/Fonts.h"
#include "view/SurfaceWidget.h"
#include "view/ZoomStyle.h"

namespace {

using namespace tavik;

std::unique_ptr<MainWindow> ShownWindow(int k) {
    auto window = std::make_unique<MainWindow>();
    window->setZoom(k);
    window->show();
    QApplication::processEvents();
    window->findChild<QPushButton*>(QStringLiteral("cmd_show_sprite"))->click();  // the sprite view on screen
    QApplication::processEvents();
    return window;
}

// Counts the paint events of the four views, so that a run shows they painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) {
        for (const char* name : {"ECRAN", "PATTERN", "CARACTERE", "SPRITE"})
            window->findChild<QWidget*>(QString::fromLatin1(name))->installEventFilter(this);
    }
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Every pixel of the four views changes, then the window paints them.
void BM_FourViewsFullRepaint(benchmark::State& state) {
    const int k = int(state.range(0));
    auto window = ShownWindow(k);
    EditorSession& session = window->session();
    GraphicsSet sets[2];
    for (auto& rows : sets[1].PatternTable) rows.fill(0x5A);
    for (auto& rows : sets[1].ColorTable) rows.fill(0xF4);
    for (auto& sprite : sets[1].SpritePatternTable) sprite.fill(0xC3);
    sets[1].SpriteColorTable.fill(8);
    sets[0] = session.set;
    PaintCounter counter(window.get());
    int i = 0;
    for (auto _ : state) {
        session.set = sets[++i & 1];
        session.RefreshAll();
        window->syncViews();
        QApplication::processEvents();  // the paint and the flush
    }
    state.counters["paints"] = benchmark::Counter(double(counter.paints), benchmark::Counter::kAvgIterations);
    state.SetLabel("zoom " + std::to_string(k));
}
BENCHMARK(BM_FourViewsFullRepaint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// One stroke step on an editor at one of its pixels, set and cleared in
// turn. On the character editor the pixel is of character 32, which fills
// the screen: the editor, the pattern table and all 768 screen cells change;
// on the sprite editor one pixel of the sprite.
void BM_StrokeStep(benchmark::State& state, const char* view, QPoint zoom1Point) {
    const int k = int(state.range(0));
    auto window = ShownWindow(k);
    QWidget* editor = window->findChild<QWidget*>(QString::fromLatin1(view));
    const QPoint at = zoom1Point * k;
    int i = 0;
    for (auto _ : state) {
        const Qt::MouseButton button = (++i & 1) ? Qt::LeftButton : Qt::RightButton;
        Send(editor, QEvent::MouseButtonPress, button, at);
        Send(editor, QEvent::MouseButtonRelease, button, at);
        QApplication::processEvents();
    }
    state.SetLabel("zoom " + std::to_string(k));
}
BENCHMARK_CAPTURE(BM_StrokeStep, Character, "CARACTERE", QPoint(35, 45))->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StrokeStep, Sprite, "SPRITE", QPoint(60, 70))->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QTemporaryDir runtimeDir, configDir;  // nothing remembered, nothing written elsewhere
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    // As the editor starts (main.cpp).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    UseWindowFontEverywhere();
    UseZoomStyle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
