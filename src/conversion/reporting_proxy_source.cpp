/*
 * Reads through `later` and owns both sources, handing `later` to the first owned slot and
 * `earlier` to the second.
 */
#include <varnel/conversion/reporting_proxy_source.h>

namespace varnel {

ReportingProxySource::ReportingProxySource(const ExternalEncoding& reported, Char16Source* later,
                                           Char16Source* earlier)
    : reported_(reported) {
    DeleteFirst(later);
    DeleteSecond(earlier);
    SetProxy(later);
}

}  // namespace varnel
