[FileHeader]
Type=KDR_TPL
Company=T
Created=1
Version=2
