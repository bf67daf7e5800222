// One frame of the clock face as the clock window makes it: the frame model,
// the drawing on the surface, and the copy of the surface into a target the
// size of the window, as a push to an off-screen window would.
//
//   bench_face --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "face/button_resource.h"
#include "face/draw_clock.h"
#include "face/qpainter_face_graphics.h"

namespace {

// The default look at the given sizes; the scale shown and the 12-hour format
// make the most drawing.
ClockSettings Settings(int radius, int width) {
    ClockSettings s;
    ResetSettings(s, true);
    ResetSettings(s, false);
    s.ClockRadius = radius;
    s.HourCircleWidth = width;
    s.MinuteCircleWidth = width;
    s.SecondCircleWidth = width;
    return s;
}

void Frame(benchmark::State& state) {
    const ClockSettings settings =
        Settings(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const FaceGeometry geometry = ComputeFaceGeometry(settings);
    const QSize size(FaceSide(geometry), FaceSide(geometry));
    QPainterFaceGraphics graphics(size);
    DrawingTools tools;
    CreateDrawingTools(graphics, settings, tools);
    FaceTextTools text;
    CreateGraphicFont(graphics, FaceFontName(), text);
    ButtonSprite sprite;
    LoadButtonSprite(graphics, sprite);
    FacePictures pictures;
    CreateFacePictures(graphics, geometry, tools, pictures);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);

    const QString name = QStringLiteral("Default");
    FrameInputs inputs{OleDate::FromParts(2024, 3, 5, 15, 7, 9), QStringLiteral("Tuesday"), true,
                       1};
    FrameModel frame;
    auto oneFrame = [&] {
        inputs.ZoneTime = inputs.ZoneTime.AddSeconds(1);
        frame = ComputeFrame(settings, name, inputs, frame);
        DrawFaceFrame(graphics, geometry, frame, {tools, text, sprite, &pictures});
        QPainter present(&target);
        present.setCompositionMode(QPainter::CompositionMode_Source);
        present.drawImage(0, 0, graphics.Image());
        present.end();
        benchmark::DoNotOptimize(target.constBits());
    };
    oneFrame();  // the first frame loads the fonts
    for (auto _ : state) {
        oneFrame();
    }
    state.SetLabel(QStringLiteral("%1x%1").arg(size.width()).toStdString());
}

BENCHMARK(Frame)->Args({48, 18})->Args({128, 50})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
