#pragma once

#include <langinfo.h>
#include <locale.h>

#include <QString>

// The LC_TIME locale the process was started with (LC_ALL, LC_TIME, LANG as the
// C library reads them), with its own character set. A locale that cannot be
// loaded gives the C locale.
class TimeLocale {
  public:
    TimeLocale();
    ~TimeLocale();
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;

    // nl_langinfo's text for `item`, converted from the locale's character set.
    QString Text(nl_item item) const;

  private:
    locale_t locale_;
};
