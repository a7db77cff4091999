// A page or panel the first screen does not show is built when first asked
// for: put in its place, given the window's style and language, and, once a
// model is in use (a processor chosen or a project open), drawn from it.
// Before that it shows what it was built with, as one built at start does.
#pragma once

#include "widgets/AppStyle.h"
#include "protocol/MiddleHandler.h"

#include <QWidget>

template <class Widget, class Place, class Redraw>
Widget *builtOnFirstUse(Widget *&widget, QWidget *parent, Place place, Redraw redraw)
{
    if (!widget) {
        widget = new Widget(parent);
        place(widget);
        AppStyle::settleLateWidget(widget);
        if (GetMiddleHandler()->isEditable())
            redraw(widget);
    }
    return widget;
}
