// Conversion engine: problem records, behaviors, converting streams and converters.
#pragma once

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/conversion/convert_buffer.h>
#include <varnel/conversion/decoding_sink.h>
#include <varnel/conversion/decoding_source.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/conversion/encoding_sink.h>
#include <varnel/conversion/encoding_source.h>
#include <varnel/conversion/problem_solver.h>
#include <varnel/conversion/reporting_proxy_source.h>
#include <varnel/conversion/transcoding_sink.h>
#include <varnel/conversion/transcoding_source.h>
