// Text transforms: 16-bit sources that change the text they pull from another 16-bit source.
#pragma once

#include <varnel/transforms/canonical_transform.h>
#include <varnel/transforms/case_transforms.h>
#include <varnel/transforms/chinese_transforms.h>
#include <varnel/transforms/compose_transform.h>
#include <varnel/transforms/decompose_transform.h>
#include <varnel/transforms/kana_to_romaji_transform.h>
#include <varnel/transforms/kana_transforms.h>
#include <varnel/transforms/latin_number_transform.h>
#include <varnel/transforms/line_end_transforms.h>
#include <varnel/transforms/mark_transforms.h>
#include <varnel/transforms/romaji_to_kana_transforms.h>
#include <varnel/transforms/select_transforms.h>
#include <varnel/transforms/sgml_behavior.h>
#include <varnel/transforms/sgml_entity_transform.h>
#include <varnel/transforms/simple_transform.h>
#include <varnel/transforms/unicode_transform.h>
#include <varnel/transforms/width_transforms.h>
