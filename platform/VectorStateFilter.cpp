/*
 * Clears the upper vector state, then returns false so every event still reaches its receiver.
 */
#include "platform/VectorStateFilter.h"

#include "platform/VectorState.h"

bool CVectorStateFilter::eventFilter(QObject*, QEvent*)
{
    ClearUpperVectorState();
    return false;
}
