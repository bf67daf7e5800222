// The dialog's number reading and colour conversions.
#include <QTest>
#include <optional>

#include "config/color_conversions.h"
#include "config/number_reading.h"

// QTest carries column values through Qt's meta-type system, so the optional is registered here,
// ahead of the addColumn and QFETCH calls that use it.
Q_DECLARE_METATYPE(std::optional<std::int32_t>)

class TestNumberReading : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void readNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<std::int32_t>>("expected");
        using N = std::optional<std::int32_t>;
        // The expected value goes through an unsigned literal because bit 31 is set: as a signed
        // 32-bit number 0xFFDB5C1C is -2401252.
        QTest::newRow("colour text") << "&HFFDB5C1C" << N(std::int32_t(0xFFDB5C1Cu));
        QTest::newRow("lower-case hex") << "&hff" << N(255);
        QTest::newRow("eight digits, all ones") << "&HFFFFFFFF" << N(-1);
        QTest::newRow("hex stops at a non-digit") << "&H1G2" << N(1);
        // Nine digits need more than 32 bits, so the result is an empty optional. Text without a
        // number gives 0 instead, as the "no number" row shows, so callers can tell the two apart.
        QTest::newRow("nine hex digits") << "&H123456789" << N();
        QTest::newRow("&H alone") << "&H" << N(0);
        QTest::newRow("& without H") << "&12" << N(0);
        QTest::newRow("blanks inside") << " 1 8" << N(18);
        QTest::newRow("tabs and line feeds") << "\t4\n2" << N(42);
        QTest::newRow("blanks inside hex") << "& H F F" << N(255);
        QTest::newRow("exponent") << "1e1" << N(10);
        // 25E-1 is 2.5, so the exponent applies before rounding, and the tie goes to the even 2.
        QTest::newRow("negative exponent") << "25E-1" << N(2);
        QTest::newRow("exponent without digits") << "7e" << N(7);
        QTest::newRow("half down to even") << "2.5" << N(2);
        QTest::newRow("half up to even") << "3.5" << N(4);
        QTest::newRow("negative half") << "-0.5" << N(0);
        QTest::newRow("above half") << "2.51" << N(3);
        QTest::newRow("sign") << "-12" << N(-12);
        QTest::newRow("plus sign") << "+12" << N(12);
        QTest::newRow("point first") << ".6" << N(1);
        QTest::newRow("stops at a letter") << "12px" << N(12);
        QTest::newRow("no number") << "abc" << N(0);
        QTest::newRow("empty") << "" << N(0);
        QTest::newRow("sign alone") << "-" << N(0);
        QTest::newRow("largest") << "2147483647" << N(2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so negating that
        // literal would not give an int constant.
        QTest::newRow("smallest") << "-2147483648" << N(std::int32_t(-2147483647 - 1));
        QTest::newRow("one above the largest") << "2147483648" << N();
        // The range applies to the rounded value: the tie goes to the even 2147483648, one past
        // the largest.
        QTest::newRow("rounds past the largest") << "2147483647.5" << N();
        QTest::newRow("huge exponent") << "1e999" << N();
        QTest::newRow("tiny exponent") << "1e-999" << N(0);
        QTest::newRow("full-width digits are no digits") << QStringLiteral("１２") << N(0);
    }
    void readNumber() {
        QFETCH(QString, text);
        QFETCH(std::optional<std::int32_t>, expected);
        QCOMPARE(ReadNumber(text), expected);
    }

    void colorConversions_data() {
        QTest::addColumn<quint32>("argb");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("preview");  // 0x00BBGGRR
        QTest::addColumn<int>("alpha");
        // The preview swaps red and blue and drops alpha: DB, 5C, 1C becomes 1C, 5C, DB, with FF
        // reported separately.
        QTest::newRow("AM ring default") << 0xFFDB5C1Cu << "&HFFDB5C1C" << 0x1C5CDBu << 0xFF;
        QTest::newRow("scale default") << 0x77777777u << "&H77777777" << 0x777777u << 0x77;
        QTest::newRow("blue night date") << 0xCC00B0E4u << "&HCC00B0E4" << 0xE4B000u << 0xCC;
        QTest::newRow("no leading zeros") << 0x00000102u << "&H102" << 0x020100u << 0;
        QTest::newRow("zero") << 0u << "&H0" << 0u << 0;
    }
    void colorConversions() {
        QFETCH(quint32, argb);
        QFETCH(QString, text);
        QFETCH(quint32, preview);
        QFETCH(int, alpha);
        const auto value = static_cast<std::int32_t>(argb);
        QCOMPARE(ArgbText(value), text);
        QCOMPARE(ColorTransfer(value), static_cast<std::int32_t>(preview));
        // Cast to int so that both sides of QCOMPARE have the same type.
        QCOMPARE(int(AlphaOf(value)), alpha);
        // The dialog colour with the alpha gives the value back, and its text reads
        // back as the same 32 bits.
        QCOMPARE(MakeArgb(static_cast<std::int32_t>(preview), static_cast<std::uint8_t>(alpha)),
                 value);
        // Colours with bit 31 set come back negative, so this needs hex text to wrap into the sign
        // bit and not count as out of range.
        QCOMPARE(ReadNumber(text), std::optional<std::int32_t>(value));
    }
};

QTEST_APPLESS_MAIN(TestNumberReading)
#include "test_number_reading.moc"
