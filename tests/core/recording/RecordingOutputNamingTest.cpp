/*
 * Checks the file names a recording gets: the local time in plain digits, a number for a repeated
 * name, and a swapped extension. The time checks change the process time zone and default locale,
 * so they run inside a guard that restores both; a test running beside them in the same process
 * would see the change.
 */
#include "core/recording/RecordingOutputNaming.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

using namespace quorvel;

namespace {

// Sets the process time zone and default locale for one test, and puts them back.
class ZoneAndLocale {
public:
    ZoneAndLocale(const char* zone, const QLocale& locale)
        : m_zone(qgetenv("TZ"))
        , m_locale(QLocale())
    {
        // The old values are already saved by the initialisers above; tzset then makes the C
        // library read the new TZ.
        qputenv("TZ", zone);
        tzset();
        QLocale::setDefault(locale);
    }
    ~ZoneAndLocale()
    {
        // qgetenv gives an empty array for a variable that is not set, so it is removed again
        // instead of being left behind empty.
        if (m_zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_zone);
        tzset();
        QLocale::setDefault(m_locale);
    }

private:
    QByteArray m_zone;
    QLocale m_locale;
};

} // namespace

TEST(RecordingOutputNaming, LocalTimeWithAsciiDigitsWhateverTheZoneAndLocale)
{
    struct Case {
        const char* zone;
        QLocale locale;
    };
    // 05:07:09 UTC on 5 March 2026 is 14:07:09 in Tokyo.
    const QDateTime instant(QDate(2026, 3, 5), QTime(5, 7, 9), QTimeZone::utc());
    const Case cases[] = {
        { "Asia/Tokyo", QLocale(QLocale::Arabic, QLocale::Egypt) },
        { "Asia/Tokyo", QLocale(QLocale::Persian, QLocale::Iran) },
        { "Asia/Tokyo", QLocale(QLocale::English, QLocale::UnitedStates) },
    };
    for (const Case& c : cases) {
        // Ends with each turn of the loop, so the next case starts from the original zone and
        // locale.
        ZoneAndLocale scope(c.zone, c.locale);
        const QString name = RecordingOutputNaming::fileName(instant);
        EXPECT_EQ(name, QStringLiteral("Ombril Recording 2026-03-05 14.07.09.mov"))
            << c.locale.name().toStdString();
    }
    ZoneAndLocale utc("UTC", QLocale::c());
    EXPECT_EQ(
        RecordingOutputNaming::fileName(instant), QStringLiteral("Ombril Recording 2026-03-05 05.07.09.mov"));
}

TEST(RecordingOutputNaming, NumberedNamesAndExtensions)
{
    const QString name = QStringLiteral("Ombril Recording 2026-03-05 14.07.09.mp4");
    EXPECT_EQ(RecordingOutputNaming::numberedFileName(name, 1), name);
    EXPECT_EQ(RecordingOutputNaming::numberedFileName(name, 2),
        QStringLiteral("Ombril Recording 2026-03-05 14.07.09 2.mp4"));
    EXPECT_EQ(RecordingOutputNaming::numberedFileName(QStringLiteral("plain"), 3), QStringLiteral("plain 3"));
    // Just the part after the last dot is replaced.
    EXPECT_EQ(RecordingOutputNaming::withExtension(QStringLiteral("a.b.mov"), QStringLiteral("gif")),
        QStringLiteral("a.b.gif"));
}
