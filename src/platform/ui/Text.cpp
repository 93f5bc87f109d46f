/*
 * Reports the element's string to the inspector as one field.
 */
#include "platform/ui/Text.h"

#include "platform/core/Inspector.h"

void Text::Inspect(Inspector& out) {
    out.Field("text", std::string_view(text));
}
