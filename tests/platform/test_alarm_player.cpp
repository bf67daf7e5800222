#include <sndfile.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <vector>

#include "platform/linux/qt_alarm_player.h"

namespace {

QString Pactl(const QStringList& args) {
    QProcess pactl;
    pactl.start("pactl", args);
    pactl.waitForFinished(5000);
    return pactl.exitCode() == 0 ? QString::fromUtf8(pactl.readAllStandardOutput()) : QString();
}

int Streams() {
    return Pactl({"list", "short", "sink-inputs"}).count('\n');
}

// A second of a 880 Hz tone in the given WAV encoding, written by libsndfile.
bool WriteTone(const QString& path, int format) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<short> samples(8000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<short>(12000 * std::sin(2 * M_PI * 880 * double(i) / 8000));
    }
    const bool ok = sf_write_short(file, samples.data(), sf_count_t(samples.size())) ==
                    sf_count_t(samples.size());
    sf_close(file);
    return ok;
}

}  // namespace

// The alarm sound on a PulseAudio server of this test's own with a null sink.
class TestAlarmPlayer : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The test's own HOME and XDG_RUNTIME_DIR: the server's socket lands there.
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start("pulseaudio",
                      {"--daemonize=no", "--exit-idle-time=-1", "-n", "--disable-shm=yes",
                       "--load=module-null-sink sink_name=nullsink",
                       "--load=module-native-protocol-unix auth-anonymous=1"});
        QVERIFY(server_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!Pactl({"info"}).isEmpty(), 20000);
    }
    void cleanupTestCase() {
        server_.terminate();
        server_.waitForFinished();
    }

    // Nothing of Qt Multimedia before the first sound: a clock started before the
    // sound server must still ring later.
    void noConnectionBeforeTheFirstSound() {
        QtAlarmPlayer player;
        QVERIFY(!Pactl({"list", "clients"}).contains(QCoreApplication::applicationName()));
        player.Play(Builtin());
        QTRY_COMPARE(Streams(), 1);
        player.Stop();
        QTRY_COMPARE(Streams(), 0);
    }

    void encodings_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("PCM 16") << int(SF_FORMAT_PCM_16);
        QTest::newRow("IMA ADPCM") << int(SF_FORMAT_IMA_ADPCM);
        QTest::newRow("MS ADPCM") << int(SF_FORMAT_MS_ADPCM);
        QTest::newRow("mu-law") << int(SF_FORMAT_ULAW);
        QTest::newRow("float") << int(SF_FORMAT_FLOAT);
    }
    void encodings() {
        QFETCH(int, format);
        const QString path = dir_.filePath(QStringLiteral("tone%1.wav").arg(format));
        QVERIFY(WriteTone(path, format));
        QtAlarmPlayer player;
        player.Play(path);
        QTRY_COMPARE(Streams(), 1);
        // The tone is heard 1.5 to 2.5 seconds after the stream began, past the end
        // of the one-second file: it was decoded and it loops.
        QVERIFY(Loudness(LastSecondOfRecording()) > 4000);
        player.Stop();
        QTRY_COMPARE(Streams(), 0);
    }

    // A new sound replaces the one playing.
    void replaces() {
        QtAlarmPlayer player;
        player.Play(Builtin());
        QTRY_COMPARE(Streams(), 1);
        const QString tone = dir_.filePath("replace.wav");
        QVERIFY(WriteTone(tone, SF_FORMAT_PCM_16));
        player.Play(tone);
        QTRY_COMPARE(Streams(), 1);
        QTRY_VERIFY(Pactl({"list", "sink-inputs"}).contains("Sample Specification: s16le 1ch 8000Hz"));
    }

    void unusableFilesAreSilent_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a sound") << QByteArray("RIFF....WAVEjunk junk junk");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("missing") << QByteArray("-");
    }
    void unusableFilesAreSilent() {
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath("bad.wav");
        QFile::remove(path);
        if (bytes != "-") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QtAlarmPlayer player;
        player.Play(Builtin());
        QTRY_COMPARE(Streams(), 1);
        player.Play(path);  // the old sound stops; nothing plays
        QTRY_COMPARE(Streams(), 0);
        player.Stop();
    }

  private:
    static QString Builtin() {
        return qEnvironmentVariable("QUORV_SOURCE_DIR") + QStringLiteral("/resources/sound/alarm.wav");
    }
    // 2.5 seconds of what the null sink plays, at the tone's rate; its last second.
    static QByteArray LastSecondOfRecording() {
        constexpr qsizetype kBytes = 8000 * 2 * 5 / 2;
        QProcess parec;
        parec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--channels=1",
                              "--rate=8000", "--latency-msec=50"});
        // The event loop keeps running: the player is fed from it.
        QByteArray recorded;
        (void)QTest::qWaitFor([&] { return (recorded += parec.readAllStandardOutput()).size() >= kBytes; },
                        10000);
        parec.kill();
        parec.waitForFinished();
        return recorded.size() >= kBytes ? recorded.mid(kBytes - 16000, 16000) : QByteArray();
    }
    // The largest sample.
    static int Loudness(const QByteArray& samples) {
        int loudest = 0;
        for (qsizetype i = 0; i + 1 < samples.size(); i += 2) {
            const auto sample = static_cast<qint16>(quint8(samples[i]) | (quint8(samples[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(int(sample)));
        }
        return loudest;
    }

    QTemporaryDir dir_;
    QProcess server_;
};

QTEST_GUILESS_MAIN(TestAlarmPlayer)
#include "test_alarm_player.moc"
