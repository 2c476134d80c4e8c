/*
 * Pins parameter positions, since tables of values are indexed by them.
 */
#include "BaseDsp.h"
#include "ParameterIndex.h"

#include <gtest/gtest.h>

TEST (ParameterIndex, CreationOrder)
{
    EXPECT_EQ (OVN::power, 0);
    EXPECT_EQ (OVN::mix, 12);
    EXPECT_EQ (OVN::numParameterIndices, 13);
}
