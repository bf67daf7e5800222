/*
 * Feeds the compiled-in button image to the decoder.
 */
#include "face/button_resource.h"

#include <QFile>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFace)

bool LoadButtonSprite(FaceGraphics& graphics, ButtonSprite& sprite) {
    QFile resource(QString::fromLatin1(kButtonImageResource));
    if (!resource.open(QIODevice::ReadOnly)) {
        qCDebug(lcFace) << "button image missing from the resources";
        // An image loaded earlier is dropped too, so a failed load leaves no old buttons.
        sprite.Image.reset();
        return false;
    }
    return LoadButtonSprite(graphics, resource.readAll(), sprite);
}
