#include <sndfile.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/alarm_player_process.h"
#include "platform/pulse_server.h"
#include "platform/tone_file.h"

namespace {

const QString kBuiltinFormat = QStringLiteral("s16le 2ch 44100Hz");

int Streams() {
    return PulseServer::Streams();
}

QString Pactl(const QStringList& args) {
    return PulseServer::Pactl(args);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// The alarm sound on a PulseAudio server of this test's own with a null sink.
class TestAlarmPlayer : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.Start());
        QVERIFY(!AlarmPlayerProgram().isEmpty());
    }

    // Nothing connects before the first sound: a clock started before the sound
    // server must still ring later.
    void noConnectionBeforeTheFirstSound() {
        AlarmPlayerProcess player;
        QVERIFY(!Pactl({"list", "clients"}).contains("quorv-alarm-player"));
        QString chosen;
        player.Play(Builtin(), Builtin(), [&chosen](const QString& file) { chosen = file; });
        QTRY_COMPARE(Streams(), 1);
        QTRY_COMPARE(chosen, Builtin());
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
        AlarmPlayerProcess player;
        player.Play(path, Builtin());
        QTRY_COMPARE(Streams(), 1);
        QVERIFY(PulseServer::Playing("s16le 1ch 8000Hz"));
        // The tone is heard 1.5 to 2.5 seconds after the stream began, past the end
        // of the one-second file: it was decoded and it loops.
        QVERIFY(PulseServer::Loudness(PulseServer::LastSecondOfRecording()) > 4000);
        player.Stop();
        QTRY_COMPARE(Streams(), 0);
    }

    // A new sound replaces the one playing.
    void replaces() {
        AlarmPlayerProcess player;
        player.Play(Builtin(), Builtin());
        QTRY_COMPARE(Streams(), 1);
        const QString tone = dir_.filePath("replace.wav");
        QVERIFY(WriteTone(tone, SF_FORMAT_PCM_16));
        player.Play(tone, Builtin());
        QTRY_VERIFY(PulseServer::Playing("s16le 1ch 8000Hz"));
        QTRY_COMPARE(Streams(), 1);
    }

    // What is not a regular file of a playable sound rings the built-in sound:
    // headers that made Qt Multimedia divide by zero, and a FIFO, whose opening
    // waited for a writer for ever.
    void unusableFilesRingTheBuiltIn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1 Hz stereo") << "file" << WavBytes(1, 2);
        QTest::newRow("7 Hz stereo") << "file" << WavBytes(7, 2);
        QTest::newRow("10 Hz mono") << "file" << WavBytes(10, 1);
        QTest::newRow("0 channels") << "file" << WavBytes(8000, 0);
        QTest::newRow("not a sound") << "file" << QByteArray("RIFF....WAVEjunk junk junk");
        QTest::newRow("empty") << "file" << QByteArray();
        QTest::newRow("FIFO") << "fifo" << QByteArray();
        QTest::newRow("folder") << "folder" << QByteArray();
        QTest::newRow("missing") << "missing" << QByteArray();
    }
    void unusableFilesRingTheBuiltIn() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()));
        if (kind == "file") {
            QVERIFY(WriteFile(path, bytes));
        } else if (kind == "fifo") {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        }
        AlarmPlayerProcess player;
        QString chosen;
        player.Play(path, Builtin(), [&chosen](const QString& file) { chosen = file; });
        QTRY_COMPARE(chosen, Builtin());
        QTRY_VERIFY(PulseServer::Playing(kBuiltinFormat));
        QVERIFY(PulseServer::Loudness(PulseServer::LastSecondOfRecording()) > 1000);
        player.Stop();
        QTRY_COMPARE(Streams(), 0);
    }

    // With the built-in sound unusable as well, nothing plays.
    void nothingPlayableIsSilent() {
        const QString junk = dir_.filePath("junk.wav");
        QVERIFY(WriteFile(junk, "RIFF....WAVEjunk"));
        AlarmPlayerProcess player;
        player.Play(Builtin(), Builtin());
        QTRY_COMPARE(Streams(), 1);
        bool told = false;
        player.Play(junk, dir_.filePath("gone.wav"), [&told](const QString&) { told = true; });
        QTRY_COMPARE(Streams(), 0);
        QVERIFY(!told);
    }

  private:
    static QString Builtin() {
        return qEnvironmentVariable("QUORV_SOURCE_DIR") +
               QStringLiteral("/resources/sound/alarm.wav");
    }
    QTemporaryDir dir_;
    PulseServer server_;
};

QTEST_GUILESS_MAIN(TestAlarmPlayer)
#include "test_alarm_player.moc"
