// Conversion engine: problem records, behaviors, converting streams and converters.
#pragma once

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/conversion/problem_solver.h>
