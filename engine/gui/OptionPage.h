// OptionPage: a titled page of the options menu. Copies share the item pointers and a page never deletes its
// items: the page array copies pages as it grows, and only the menu frees items.
#pragma once
#include "engine/core/GrowArray.h"
#include "engine/core/String.h"

class OptionItem;

class OptionPage {
public:
    String                  m_name;
    String                  m_help;
    GrowArray<OptionItem*>  m_items;
};
