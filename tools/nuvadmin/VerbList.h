// The verbs nuvadmin knows, one line each: NUV_VERB(Function) names the
// `const Verb& Function()` its file defines. Included twice by Verbs.cpp.
NUV_VERB(CreateTablesVerb)
NUV_VERB(PutVerb)
NUV_VERB(GetVerb)
NUV_VERB(ScanVerb)
NUV_VERB(ImportVerb)
NUV_VERB(QuestionCacheVerb)
NUV_VERB(TemplateVerb)
NUV_VERB(ExportVerb)
NUV_VERB(CheckVerb)
NUV_VERB(ReportVerb)
NUV_VERB(PolicyVerb)
