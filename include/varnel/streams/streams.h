// Character streams: sources (pull) and sinks (push) of 8-bit and 16-bit units over
// buffers, strings and stdio files, proxies that chain them, and stdio-like readers.
#pragma once

#include <varnel/streams/buffer_sinks.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_sink.h>
#include <varnel/streams/char_source.h>
#include <varnel/streams/file_sinks.h>
#include <varnel/streams/file_source.h>
#include <varnel/streams/proxy_sinks.h>
#include <varnel/streams/proxy_sources.h>
#include <varnel/streams/stdio_adapters.h>
#include <varnel/streams/string_sinks.h>
#include <varnel/streams/string_sources.h>
