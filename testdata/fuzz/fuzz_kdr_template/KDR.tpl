; Code-list templates of the code-list library: one section per template.
[FileHeader]
Type=KDR_TPL
Company=Terrak
Created=2026-12-01
Version=1

[InstrumentClasses]
List=OstraD,OstraA,OstraL

[Template_OstraD]
List=基础,标准

[Template_OstraA]
List=基础

[Template_OstraL]
List=基础

[Template_IDs]
2000=OstraD_基础
2001=OstraD_标准
2100=OstraA_基础
1000=OstraL_基础
5000=Cde_导入

[OstraD_基础]
ID=2000
CodelistNameLength=8
LayerOn=1
LayerNameLength=30
LayerMaxCount=500
CodeObjectType=1
CodeObjectTypeList=1,2,3,0
CodeIdLength=8
CodeMaxCount=500
CodeShortCutOn=1
CodeDescriptionOn=1
CodeDescriptionMaxLength=30
CodeObjectTypeOn=1
AttrMaxCount=500
AttrNameLength=30
AttrType=0
AttrTypeList=0,1,2
AttrTypeOn=1
AttrValueType=0
AttrValueList=0,1,2
AttrValueTypeOn=1
AttrValueRegion=0
AttrValueRegionList=0,1,2
AttrValueRegionOn=1
AttrDefValueLength=16
AttrDefValueOn=1
AttrNameEditOn=1

[OstraD_标准]
ID=2001
CodelistNameLength=8
LayerOn=1
LayerMaxCount=100
CodeIdLength=8
CodeMaxCount=200
AttrMaxCount=8
AttrNameLength=16
AttrDefValueLength=16

[OstraA_基础]
ID=2100
CodelistNameLength=8
LayerOn=0
CodeIdLength=8
CodeMaxCount=200
CodeShortCutOn=0
CodeObjectType=1
CodeObjectTypeList=1
AttrMaxCount=4
AttrNameLength=16
AttrNameEditOn=0
AttrDefNameList=Date,Time

[OstraL_基础]
ID=1000
CodelistNameLength=8
LayerOn=0
CodeIdLength=8
CodeMaxCount=100
CodeShortCutOn=0
CodeObjectTypeOn=0
AttrMaxCount=1
AttrValueRegionOn=0

[Cde_导入]
ID=5000
CodelistNameLength=8
LayerOn=0
CodeIdLength=8
CodeMaxCount=500
CodeDescriptionMaxLength=16
AttrMaxCount=8
AttrNameLength=16
AttrDefValueLength=16
