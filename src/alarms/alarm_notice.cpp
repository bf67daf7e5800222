#include "alarms/alarm_notice.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShowEvent>

#include "alarms/alarm_player.h"
#include "alarms/run_system_action.h"

namespace {

// Sizes in pixels at 96 dots per inch, from the window's twips (15 to a pixel):
// the client area is 6,525 x 4,185 twips.
constexpr QSize kClientSize(435, 279);
constexpr QRect kLabTip(20, 14, 390, 200);
constexpr QRect kShape1(-11, 231, 485, 55);
constexpr QRect kCmdTip(175, 245, 90, 23);
constexpr int kPlainLabelTop = 15;

// "宋体" names no font here (fontconfig gives DejaVu Sans, without Chinese): the
// Song faces and the common CJK families after it.
QFont TipFont() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

// The band across the bottom: button-face fill, active-border edge.
class Band : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(palette().color(QPalette::Button));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace

AlarmNotice::AlarmNotice(std::unique_ptr<AlarmNoticeHost> host, const TipSources& sources)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      host_(std::move(host)),
      sources_(sources),
      tip_({*host_, sources.DataFolder, sources.PathExists}) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the notice never ends the clock.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tip_.Caption);
    setFixedSize(kClientSize);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(251, 253, 251));
    setPalette(background);

    auto* band = new Band(this);
    band->setGeometry(kShape1);
    LabTip = new TipLabel(this);
    LabTip->setGeometry(kLabTip);
    LabTip->setTextFormat(Qt::PlainText);  // an ampersand is an ampersand
    LabTip->setFont(TipFont());
    LabTip->setAttribute(Qt::WA_TranslucentBackground);
    CmdTip = new QPushButton(QStringLiteral("确定"), this);
    CmdTip->setGeometry(kCmdTip);
    CmdTip->setDefault(true);
    connect(CmdTip, &QPushButton::clicked, this, &QWidget::close);

    CountdownTimer.setInterval(sources.SecondMs);
    connect(&CountdownTimer, &QTimer::timeout, this, &AlarmNotice::CountdownTick);
    SoundTimer.setInterval(sources.SecondMs);
    connect(&SoundTimer, &QTimer::timeout, this, &AlarmNotice::SoundTick);

    ShowTip();
}

AlarmNotice::~AlarmNotice() {
    if (!unloaded_) {
        sources_.Sound.Stop();
        tip_.Unload();
    }
}

void AlarmNotice::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        CenterOnMonitor();
    }
}

// The window manager tells the frame's size only after the window is shown,
// without a move event.
bool AlarmNotice::event(QEvent* event) {
    // The closed notice deletes itself in this call: nothing of it may be read after.
    if (event->type() == QEvent::DeferredDelete) {
        return QWidget::event(event);
    }
    const bool done = QWidget::event(event);
    if (isVisible() && !centredFrame_.isEmpty() && frameGeometry().size() != centredFrame_) {
        CenterOnMonitor();
    }
    return done;
}

void AlarmNotice::CenterOnMonitor() {
    const QRect monitor = host_->Monitor();
    if (monitor.isEmpty()) {
        return;
    }
    // The whole window with its frame, as the original placed it.
    const QSize outer = frameGeometry().size().expandedTo(size());
    centredFrame_ = frameGeometry().size();
    move(monitor.left() + (monitor.width() - outer.width()) / 2,
         monitor.top() + (monitor.height() - outer.height()) / 2);
}

void AlarmNotice::ShowTip() {
    if (!tip_.ShowTip()) {
        return;
    }
    ShowState();
    CountdownTimer.stop();
    if (tip_.CountdownRuns) {
        CountdownTimer.start();
    }
    SoundTimer.stop();
    if (tip_.SoundRuns) {
        SoundTimer.start();
    }
    playing_ = tip_.SoundPath;
    // A file that turns out unplayable gives the built-in sound, which then
    // plays. The player tells only until it is stopped, as the notice does
    // before it goes.
    sources_.Sound.Play(tip_.SoundPath, BuiltinSoundFile(sources_.DataFolder),
                        [this](const QString& file) { playing_ = file; });
}

void AlarmNotice::ShowState() {
    setWindowTitle(tip_.Caption);
    const int top = tip_.CountdownLayout ? (kClientSize.height() - 90) / 2 : kPlainLabelTop;
    LabTip->move(kLabTip.left(), top);
    LabTip->setAlignment((tip_.LabelCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    LabTip->setText(tip_.LabelText);
    CmdTip->setText(tip_.ButtonText);
}

void AlarmNotice::CountdownTick() {
    const std::int32_t action = tip_.CountdownTick();
    ShowState();
    if (!tip_.CountdownRuns) {
        CountdownTimer.stop();
    }
    if (action != 0) {
        RunSystemAction(sources_.Actions, action);
        close();
    }
}

void AlarmNotice::SoundTick() {
    if (tip_.SoundTick()) {
        sources_.Sound.Stop();
    }
    if (!tip_.SoundRuns) {
        SoundTimer.stop();
    }
}

void AlarmNotice::closeEvent(QCloseEvent* event) {
    CountdownTimer.stop();
    SoundTimer.stop();
    sources_.Sound.Stop();
    tip_.Unload();
    unloaded_ = true;
    event->accept();
}
