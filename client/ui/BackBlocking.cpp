/*
 * Passes a popup's colour to the backdrop image and backdrop clicks to PopupManager.
 */
#include "client/ui/BackBlocking.h"

#include "client/ui/PopupManager.h"

void BackBlocking::SetBackBlock(const Popup& popup) {
    if (image) image->SetColor(popup.colorBackBlock);
}

void BackBlocking::OnClickBackBlock() { PopupManager::Instance().CloseByBackBlock(); }
