// The tests' precompiled headers: the engine's, and the test framework.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmake/precompiled.h"
