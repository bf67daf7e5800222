#pragma once

class QWidget;

// A dialog window placed at the centre of its owner, or of the screen without
// one, kept inside the screen's available area.
void CentreDialog(QWidget& dialog, const QWidget* owner);
