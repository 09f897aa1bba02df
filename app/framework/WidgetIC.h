#pragma once
#include "app/framework/EventHandlerC.h"
#include "app/graphics/PointT.h"
#include "app/graphics/RectT.h"

// A widget as the adgets and the handler chain see it: a link of the chain
// (the dialog's widget is its application's next handler) that draws its
// adget. The widget classes implement it; a widget unbinds itself from its
// adget when it is destroyed.
class WidgetIC : public EventHandlerC
{
public:
    // The widget's own validity test.
    virtual bool isValid() const = 0;
    // While set, the widget takes its position from its adget.
    virtual void setFollowsAdget(bool on) = 0;
    virtual bool followsAdget() const = 0;
    virtual PointT getPosition() const = 0;
    virtual RectT getRect() const = 0;
};
