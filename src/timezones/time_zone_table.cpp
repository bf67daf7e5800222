/*
 * Holds the built-in list of time zones and copies it into a caller's TimeZoneTable, then finds
 * rows in such a table by their offset. The rows run from the lowest offset to the highest, and
 * many share one, so an offset alone does not identify a row. A lookup settles this by order: the
 * first matching row wins. Moving or inserting rows therefore changes the indexes that lookups
 * return, and may change which name stands for an offset.
 */
#include "timezones/time_zone_table.h"

namespace {

// One built-in zone: the name as shown and one fixed offset, with no summer time rule. The array's
// length is kTimeZoneCount: more rows than that do not compile, while fewer would leave the last
// ones with a null name and 0 minutes.
struct ZoneRow {
    const char16_t* name;
    // Minutes ahead of UTC, negative when behind: "UTC+05:45" is 5 * 60 + 45 = 345 and "UTC-04:30"
    // is -270. Nothing derives it from the name, so an edit to one must be carried over to the
    // other.
    std::int32_t minutes;
};

// The names are shown exactly as written here, spelling and full-width commas included.
constexpr std::array<ZoneRow, kTimeZoneCount> kZoneRows{{
    {u"(UTC-12:00) International Date Line West", -720},
    {u"(UTC-11:00) Coordinated Universal Time-11", -660},
    {u"(UTC-11:00) Samoa", -660},
    {u"(UTC-10:00) 夏威夷", -600},
    {u"(UTC-09:00) 阿拉斯加", -540},
    {u"(UTC-08:00) Baja California", -480},
    {u"(UTC-08:00) 美国太平洋时间", -480},
    {u"(UTC-07:00) 亚利桑那", -420},
    {u"(UTC-07:00) Chihuahua, La Paz, Mazatlan", -420},
    {u"(UTC-07:00) 美国山地时间", -420},
    {u"(UTC-06:00) Central America", -360},
    {u"(UTC-06:00) 美国中部时间", -360},
    {u"(UTC-06:00) Guadalajara, Mexico City, Mouterrey", -360},
    {u"(UTC-06:00) Saskatchewan", -360},
    {u"(UTC-05:00) Bogota, Lima, Quito", -300},
    {u"(UTC-05:00) 美国东部时间", -300},
    {u"(UTC-05:00) Indiana (East)", -300},
    {u"(UTC-04:30) Caracas", -270},
    {u"(UTC-04:00) Asuncion", -240},
    {u"(UTC-04:00) Atlantic Time (Canada)", -240},
    {u"(UTC-04:00) Cuiaba", -240},
    {u"(UTC-04:00) Georgetown, La Paz, Manaus, San Juan", -240},
    {u"(UTC-04:00) 圣地亚哥", -240},
    {u"(UTC-03:30) Newfoundland", -210},
    {u"(UTC-03:00) Brasilia", -180},
    {u"(UTC-03:00) Buenos Aires", -180},
    {u"(UTC-03:00) Cayenne, Fortaleza", -180},
    {u"(UTC-03:00) 格陵兰群岛", -180},
    {u"(UTC-03:00) Montevideo", -180},
    {u"(UTC-02:00) Coordinated Universal Time-02", -120},
    {u"(UTC-02:00) Mid-Atlantic", -120},
    {u"(UTC-01:00) Azores", -60},
    {u"(UTC-01:00) Cape Verde Is.", -60},
    {u"(UTC) 卡萨布兰卡", 0},
    {u"(UTC) Coordinated Universal Time", 0},
    {u"(UTC) 都柏林，爱丁堡，里斯本，伦敦", 0},
    {u"(UTC) Monrovia, Reykjavik", 0},
    {u"(UTC+01:00) 阿姆斯特丹，柏林，波恩，罗马，斯德哥尔摩，维也纳", 60},
    {u"(UTC+01:00) 布鲁塞尔，哥本哈根，马德里，巴黎", 60},
    {u"(UTC+01:00) Sarajevo, Skopje, Warsaw, Zagreb", 60},
    {u"(UTC+01:00) Western Central Africa", 60},
    {u"(UTC+01:00) Windhoek", 60},
    {u"(UTC+02:00) Amman", 120},
    {u"(UTC+02:00) Athens, Bucharest", 120},
    {u"(UTC+02:00) Beirut", 120},
    {u"(UTC+02:00) 开罗", 120},
    {u"(UTC+02:00) Damascus", 120},
    {u"(UTC+02:00) Harare, Pretoria", 120},
    {u"(UTC+02:00) 赫尔辛基，基辅，里加，索非亚，塔林，维尔纽斯", 120},
    {u"(UTC+02:00) 伊斯坦布尔", 120},
    {u"(UTC+02:00) Jerusalem", 120},
    {u"(UTC+02:00) Minsk", 120},
    {u"(UTC+03:00) 巴格达", 180},
    {u"(UTC+03:00) Kaliningrad", 180},
    {u"(UTC+03:00) 科威特，利雅得", 180},
    {u"(UTC+03:00) Nairobi", 180},
    {u"(UTC+03:30) Tehran", 210},
    {u"(UTC+04:00) Abu Dhabi, Muscat", 240},
    {u"(UTC+04:00) Baku", 240},
    {u"(UTC+04:00) 莫斯科，圣彼得堡，伏尔加格勒", 240},
    {u"(UTC+04:00) Port Louis", 240},
    {u"(UTC+04:00) Yerevan", 240},
    {u"(UTC+04:30) Kabul", 270},
    {u"(UTC+05:00) Islamabad, Karachi", 300},
    {u"(UTC+05:00) Tashkent", 300},
    {u"(UTC+05:30) 钦奈，加尔各答，孟买，新德里", 330},
    {u"(UTC+05:30) Sri Jayawardenepura", 330},
    {u"(UTC+05:45) Kathmandu", 345},
    {u"(UTC+06:00) Astana", 360},
    {u"(UTC+06:00) Dhaka", 360},
    {u"(UTC+06:00) Ekaterinburg", 360},
    {u"(UTC+06:30) Yangon (Rangoon)", 390},
    {u"(UTC+07:00) Bangkok, Honoi, Jakarta", 420},
    {u"(UTC+07:00) Novosibirsk", 420},
    {u"(UTC+08:00) 北京，重庆，香港，乌鲁木齐", 480},
    {u"(UTC+08:00) Krasnoyarsk", 480},
    {u"(UTC+08:00) 吉隆坡，新加坡", 480},
    {u"(UTC+08:00) Perth", 480},
    {u"(UTC+08:00) 台北", 480},
    {u"(UTC+08:00) Ulaanbaatar", 480},
    {u"(UTC+09:00) Irkutsk", 540},
    {u"(UTC+09:00) 大阪，札幌，东京", 540},
    {u"(UTC+09:00) 首尔", 540},
    {u"(UTC+09:30) Adelaide", 570},
    {u"(UTC+09:30) 达尔文", 570},
    {u"(UTC+10:00) Brisbane", 600},
    {u"(UTC+10:00) 堪培拉，墨尔本，悉尼", 600},
    {u"(UTC+10:00) Guam, Port Moresby", 600},
    {u"(UTC+10:00) Hobart", 600},
    {u"(UTC+10:00) Yakutsk", 600},
    {u"(UTC+11:00) Solomon Is., New Caledonia", 660},
    {u"(UTC+11:00) Vladivostok", 660},
    {u"(UTC+12:00) 奥克兰，惠灵顿", 720},
    {u"(UTC+12:00) Coordinated Universal Time+12", 720},
    {u"(UTC+12:00) 斐济", 720},
    {u"(UTC+12:00) Magadan", 720},
    {u"(UTC+13:00) Nuku'alofa", 780},
}};

}  // namespace

// Overwrites the name and minutes of all kTimeZoneCount rows, so a second call puts back the
// built-in values. It has to run before FirstRowWithMinutes can find the built-in offsets in the
// table.
void InitTimeZoneTable(TimeZoneTable& table) {
    for (int i = 0; i < kTimeZoneCount; ++i) {
        // Reads up to the terminating zero and makes a QString with its own copy, so later changes
        // to the table leave the constants alone.
        table[i].Name = QString::fromUtf16(kZoneRows[i].name);
        table[i].Minutes = kZoneRows[i].minutes;
    }
}

// Searches the table it is given, not the built-in rows, so changed minutes count. With the
// built-in values, 480 gives row 74, the first of six at UTC+08:00, and 0 gives row 33.
std::int32_t FirstRowWithMinutes(const TimeZoneTable& table, std::int32_t minutes) {
    for (int i = 0; i < kTimeZoneCount; ++i) {
        if (table[i].Minutes == minutes) {
            return i;
        }
    }
    // No row has exactly this offset, as with 765 in the built-in values; the nearest one is not
    // tried. Check for -1 before using the result as an index.
    return -1;
}
