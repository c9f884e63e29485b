# The shared library exports Varnel's public interface only: what is in namespace varnel, with
# its virtual tables, type information, thunks and guard variables, but not the implementation
# in varnel::detail. Two detail classes are compiled into callers by the public headers and
# stay visible: the string base whose members are the interface of ky_string and ky_wstring,
# and the attach counter that every translation unit including a Varnel header constructs.
#
# The patterns match mangled names: a demangled template function starts with its return
# type, which may be a public class. A version script cannot subtract one pattern from another,
# so "varnel:: but not varnel::detail::" is spelt as the names whose next characters differ
# from "6detail" somewhere.
set(kinds _ZN _ZNK _ZTVN _ZTIN _ZTSN _ZTTN _ZTCN _ZGVN _ZGVZN _ZGVZNK _ZZN _ZZNK "_ZTh*_N" "_ZTh*_NK"
    "_ZTv*_N" "_ZTv*_NK" "_ZTc*_N" "_ZTc*_NK")
set(patterns "")
foreach(kind IN LISTS kinds)
    list(APPEND patterns "${kind}6varnel6detail10StringBase*" "${kind}6varnel[!6]*")
    set(head "")
    foreach(letter d e t a i l)
        list(APPEND patterns "${kind}6varnel6${head}[!${letter}]*")
        string(APPEND head ${letter})
    endforeach()
endforeach()
list(APPEND patterns "_ZN6varnel6detail11LibraryInit*")
list(JOIN patterns ";\n    " patterns)
set(VARNEL_VERSION_SCRIPT ${PROJECT_BINARY_DIR}/varnel.map)
file(WRITE ${VARNEL_VERSION_SCRIPT}
    "VARNEL_${PROJECT_VERSION_MAJOR} {\n  global:\n    ${patterns};\n  local:\n    *;\n};\n")
target_link_options(varnel PRIVATE "-Wl,--version-script=${VARNEL_VERSION_SCRIPT}")
set_property(TARGET varnel APPEND PROPERTY LINK_DEPENDS ${VARNEL_VERSION_SCRIPT})
