#include "widgets/AppResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

void initAppResources()
{
    static bool done = false;
    if (!done) {
        registerResources();
        done = true;
    }
}
