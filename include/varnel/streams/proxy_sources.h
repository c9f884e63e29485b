// Pass-through sources over another source, the base of every converter and transform chain.
//
// A proxy republishes its upstream's own ranges without copying. The upstream's position is
// brought up to date only when the proxy refills: then the point the proxy's consumer reached
// is handed back to the upstream, which keeps the units from there on.
//
// It owns exactly the objects recorded with DeleteFirst and DeleteSecond (one per slot; the
// first object recorded in a slot wins) and deletes them in its destructor in slot order:
// first, second, second 16-bit. The upstream itself is not owned unless it is also recorded.
//
// End of data is sticky: once the upstream has reported it, the proxy reports it until Reset,
// even after SetProxy. Without an upstream the proxy reports end of data (not sticky).
//
// Proxies are not copyable: a copy would give the owned objects two owners.
#pragma once

#include <varnel/streams/basic_proxy_source.h>

namespace varnel {

class CharProxySource : public BasicProxySource<CharSource, unsigned char> {
  public:
    explicit CharProxySource(CharSource* proxy = nullptr);
    ~CharProxySource() override;

  protected:
    // The template's rule, named here so that the final overrider of every proxy is a plain
    // member: GCC's speculative devirtualisation otherwise guesses a caller's own source class
    // for converters' refills and warns about the guess under -Warray-bounds.
    bool FillBuffer() override;
};

class Char16ProxySource : public BasicProxySource<Char16Source, ky_wchar> {
  public:
    explicit Char16ProxySource(Char16Source* proxy = nullptr);
    ~Char16ProxySource() override;

  protected:
    // The template's rule, named here so that the final overrider of every proxy is a plain
    // member: GCC's speculative devirtualisation otherwise guesses a caller's own source class
    // for converters' refills and warns about the guess under -Warray-bounds.
    bool FillBuffer() override;
};

}  // namespace varnel
