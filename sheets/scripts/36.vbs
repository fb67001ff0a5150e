' Other taxes of a sheet: those of the sheet's company and the additional tax of the parameters.
Dim ficha, empresa, impostos, adicional
ficha = CLng(Col(1))
empresa = DadosADO.DBSeek("CadFicha", "Empresa", "NrOrc = " & ficha)
impostos = 0
If IsNumeric(empresa) Then impostos = Zero(DadosADO.DBSeek("CadEmp", "Impostos", "Codigo = " & CLng(empresa)))
adicional = Zero(DadosADO.DBSeek("CadParTez", "ImpAdi", "1 = 1"))
DadosADO.RemoveAll
DadosADO.Add "OutrosImpostos", impostos
DadosADO.Add "Adicional", adicional
DadosADO.Update "CadFicha", "NrOrc = " & ficha

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function
