// OptionsListener: an object told of every options-menu action and value change, after the menu's callback.
#pragma once
#include <cstdint>
#include "engine/core/String.h"

class OptionItem;
class OptionsMenu;

class OptionsListener {
public:
    virtual void    OnOptionChanged(OptionsMenu* menu, void* context, int32_t key, const String& pageTitle,
                                    const String& pageHelp, OptionItem* item) = 0;
protected:
    virtual         ~OptionsListener() {}
};
