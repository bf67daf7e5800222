/*
 * Builds the menu's captions and commands in display order; FrmTray tells the separator by its
 * command, not its caption.
 */
#include "shell/tray_menu_items.h"

std::array<TrayMenuItem, 5> TrayMenuItems() {
    return {{
        {QStringLiteral("配置（&C）"), TrayCommand::Config},
        {QStringLiteral("关于Quorv时钟（&A）"), TrayCommand::About},
        {QStringLiteral("官方网站（&V）"), TrayCommand::WebSite},
        {QStringLiteral("-"), TrayCommand::Separator},
        {QStringLiteral("退出（&E）"), TrayCommand::Exit},
    }};
}
