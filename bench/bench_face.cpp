// One frame of the clock face as the clock window makes it: the frame model,
// the drawing on the surface, and the copy of the surface into a target the
// size of the window, as a push to an off-screen window would. Frame draws the
// whole face each time; SecondDrawn draws what the full path draws each second,
// the rows that differ from the last frame, and copies only those; Second is what
// a running clock does each second, through the frame pipeline once the minute's
// changes are stored (as they are from the clock's first minute on).
//
//   bench_face --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

#include "face/button_resource.h"
#include "face/draw_clock.h"
#include "face/frame_pipeline.h"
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

// What one clock draws with, as the clock window makes it.
struct Bench {
    Bench(int radius, int width)
        : settings(Settings(radius, width)),
          geometry(ComputeFaceGeometry(settings)),
          size(FaceSide(geometry), FaceSide(geometry)),
          graphics(size),
          target(size, QImage::Format_ARGB32_Premultiplied) {
        CreateDrawingTools(graphics, settings, tools);
        CreateGraphicFont(graphics, FaceFontName(), text);
        LoadButtonSprite(graphics, sprite);
        CreateFacePictures(graphics, geometry, tools, pictures);
    }
    FrameModel Next() {
        inputs.ZoneTime = inputs.ZoneTime.AddSeconds(1);
        return ComputeFrame(settings, name, inputs, frame);
    }

    ClockSettings settings;
    FaceGeometry geometry;
    QSize size;
    QPainterFaceGraphics graphics;
    DrawingTools tools;
    FaceTextTools text;
    ButtonSprite sprite;
    FacePictures pictures;
    QImage target;
    const QString name = QStringLiteral("Default");
    FrameInputs inputs{OleDate::FromParts(2024, 3, 5, 15, 7, 9), QStringLiteral("Tuesday"), true,
                       -1};
    FrameModel frame;
    FaceTextRows rows;
};

void Frame(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto oneFrame = [&] {
        b.frame = b.Next();
        DrawFaceFrame(b.graphics, b.geometry, b.frame, {b.tools, b.text, b.sprite, &b.pictures});
        QPainter present(&b.target);
        present.setCompositionMode(QPainter::CompositionMode_Source);
        present.drawImage(0, 0, b.graphics.Image());
        present.end();
        benchmark::DoNotOptimize(b.target.constBits());
    };
    oneFrame();  // the first frame loads the fonts
    for (auto _ : state) {
        oneFrame();
    }
    state.SetLabel(QStringLiteral("%1x%1").arg(b.size.width()).toStdString());
}

void SecondDrawn(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    MeasureFaceTexts(b.graphics, b.text, b.geometry, b.frame, nullptr, b.rows);
    DrawFaceFrame(b.graphics, b.geometry, b.frame, {b.tools, b.text, b.sprite, &b.pictures});
    std::int64_t rowsDrawn = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const FrameModel next = b.Next();
        FaceTextRows nextRows = b.rows;
        MeasureFaceTexts(b.graphics, b.text, b.geometry, next, &b.frame, nextRows);
        const FaceDamage damage = FrameDamage(b.geometry, b.frame, b.rows, next, nextRows);
        DrawFaceFrame(b.graphics, b.geometry, next, {b.tools, b.text, b.sprite, &b.pictures},
                      &damage, &nextRows);
        b.frame = next;
        b.rows = nextRows;
        const auto stride = static_cast<std::size_t>(b.target.bytesPerLine());
        for (const FaceRows& band : damage.Bands()) {
            std::memcpy(b.target.scanLine(band.Top), b.graphics.Image().constScanLine(band.Top),
                        stride * static_cast<std::size_t>(band.Bottom - band.Top));
            rowsDrawn += band.Bottom - band.Top;
        }
        ++frames;
        benchmark::DoNotOptimize(b.target.constBits());
    }
    state.counters["rows"] = frames > 0 ? static_cast<double>(rowsDrawn) / frames : 0;
    state.SetLabel(QStringLiteral("%1x%1").arg(b.size.width()).toStdString());
}

void Second(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FramePipeline pipeline(b.graphics, b.geometry, {b.tools, b.text, b.sprite, &b.pictures}, false);
    ShownChanges changes;
    // An hour's seconds, so that what each minute brings anew is stored too.
    std::vector<FrameModel> hour;
    for (int i = 0; i < 3600; ++i) {
        b.frame = b.Next();
        hour.push_back(b.frame);
    }
    for (const FrameModel& frame : hour) {
        pipeline.Show(frame, changes);
    }
    const std::uint64_t drawnBefore = pipeline.FramesDrawn();
    std::size_t at = 0;
    std::int64_t puts = 0;
    for (auto _ : state) {
        pipeline.Show(hour[at], changes);
        at = (at + 1) % hour.size();
        puts += static_cast<std::int64_t>(changes.Puts.size());
        benchmark::DoNotOptimize(pipeline.Shown().constBits());
    }
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(pipeline.FramesDrawn() - drawnBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["puts"] =
        benchmark::Counter(static_cast<double>(puts), benchmark::Counter::kAvgIterations);
    state.counters["stored_kB"] = static_cast<double>(pipeline.Patches().Bytes()) / 1024;
    state.SetLabel(QStringLiteral("%1x%1").arg(b.size.width()).toStdString());
}

BENCHMARK(Frame)->Args({48, 18})->Args({128, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(SecondDrawn)->Args({48, 18})->Args({128, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(Second)->Args({48, 18})->Args({128, 50})->Unit(benchmark::kMicrosecond);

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
