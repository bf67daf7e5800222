#include <sndfile.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <vector>

#include "platform/linux/qt_alarm_player.h"
#include "platform/pulse_server.h"
#include "platform/tone_file.h"

namespace {

int Streams() {
    return PulseServer::Streams();
}

QString Pactl(const QStringList& args) {
    return PulseServer::Pactl(args);
}

}  // namespace

// The alarm sound on a PulseAudio server of this test's own with a null sink.
class TestAlarmPlayer : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.Start());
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
        QTRY_VERIFY(PulseServer::Playing("s16le 1ch 8000Hz"));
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
        return qEnvironmentVariable("QUORV_SOURCE_DIR") +
               QStringLiteral("/resources/sound/alarm.wav");
    }
    // 2.5 seconds of what the null sink plays, at the tone's rate; its last second.
    static QByteArray LastSecondOfRecording() {
        constexpr qsizetype kBytes = 8000 * 2 * 5 / 2;
        QProcess parec;
        parec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--channels=1",
                              "--rate=8000", "--latency-msec=50"});
        // The event loop keeps running: the player is fed from it.
        QByteArray recorded;
        (void)QTest::qWaitFor(
            [&] { return (recorded += parec.readAllStandardOutput()).size() >= kBytes; }, 10000);
        parec.kill();
        parec.waitForFinished();
        return recorded.size() >= kBytes ? recorded.mid(kBytes - 16000, 16000) : QByteArray();
    }
    // The largest sample.
    static int Loudness(const QByteArray& samples) {
        int loudest = 0;
        for (qsizetype i = 0; i + 1 < samples.size(); i += 2) {
            const auto sample =
                static_cast<qint16>(quint8(samples[i]) | (quint8(samples[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(int(sample)));
        }
        return loudest;
    }

    QTemporaryDir dir_;
    PulseServer server_;
};

QTEST_GUILESS_MAIN(TestAlarmPlayer)
#include "test_alarm_player.moc"
