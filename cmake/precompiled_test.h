// The tests' precompiled headers: the engine's, and the test framework.
#pragma once
#include "cmake/precompiled.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
