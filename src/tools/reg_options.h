#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// quorv-reg's command line: an operation, a key, then options written /x or -x.
struct RegOptions {
    QString operation;  // "query", "add" or "delete", in lower case
    QString key;
    QMap<QChar, QString> values;  // 'v', 't', 'd' (lower case) and what followed them
    bool force = false;           // /f
};

// The arguments after the program's name; nullopt for a syntax error. Which
// options are allowed depends on the operation, each at most once.
std::optional<RegOptions> ParseRegOptions(const QStringList& args);
