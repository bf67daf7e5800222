#pragma once

#include <QFont>

// The settings dialogs' fonts. Their texts are Chinese: the family is the first
// installed of the CJK families we know to read well at 9 points, else any
// installed family that covers simplified Chinese, else Qt's default.
QFont DialogFont();
// The edit boxes' "Arial" 9 pt, with its metric-compatible stand-in.
QFont EditBoxFont();
