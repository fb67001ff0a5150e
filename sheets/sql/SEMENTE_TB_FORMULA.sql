-- The built-in formulas 0 to 5 (the product formats), inserted when missing; rows already
-- there are the installation's own and stay as they are. The table lock makes a second
-- workstation seeding at the same time wait and then find the rows.
DO $$
BEGIN
    IF to_regclass('tb_formula') IS NULL THEN
        RETURN;
    END IF;
    LOCK TABLE tb_formula IN SHARE ROW EXCLUSIVE MODE;
    INSERT INTO tb_formula (codigo, descricao, formula, formatoimportacao, ds_resultado, observacao, ds_par1, def_par1, ft_par1, os_par1, ds_par2, def_par2, ft_par2, os_par2, ds_par3, def_par3, ft_par3, os_par3, ds_par4, def_par4, ft_par4, os_par4,
                            tabelafk, casasdecimais, ft_resultado, os_resultado)
    SELECT t.*, 'CadPro', 3, 'Par6', 'Quant'
    FROM (VALUES
    (0, 'Chapa(Peso)', '( V1 * V2 * V3 * V4 ) / 1000000', '## x V2 x V3', 'Peso(KG)', '- Utilizar unidade de medida em KG e preencher os campos destacados', 'Espessura(mm)', 'CadPro.Altura', 'Par3', 'Altura', 'Largura(mm)', NULL, 'Par4', 'Largura', 'Comprimento(mm)', NULL, 'Par5', 'Comprimento', 'Peso Especifico', 'CadPro.Coeficiente', 'Par9', 'Coeficiente'),
    (1, 'Perfil Comprimento', 'V1 / V2', '##xV1', 'Qtd', '- Utilizar unidade de medida em PÇ(Peça) ou equivalente e preencher os campos destacados', 'Comprimento da pç(mm)', NULL, 'Par5', 'Largura', 'Comprimento perfil(mm)', 'cadpro.comprimento', 'Par4', 'Comprimento', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (2, 'Chapa Area', '( V1 * V2 ) / ( V3 * V4 )', 'V1 x V2', 'Qtd', '- Utilizar unidade de medida em PÇ(Peça) ou equivalente e preencher os campos destacados', 'Largura pç(mm)', NULL, 'Par4', 'Largura', 'Comprimento pç(mm)', NULL, 'Par5', 'Comprimento', 'Largura chapa(mm)', 'cadpro.largura', 'Par9', 'Par1', 'Comprimento chapa(mm)', 'cadpro.comprimento', 'Par10', 'Par2'),
    (3, 'Perfil Diametro', '((((((V1 / 2) ^ 2) * V3) - (((V2 / 2) ^ 2) * V3)) * (4 * Atn(1))) * V4) / 1000000', NULL, 'Peso(KG)', '- Utilizar unidade de medida em KG e preencher os campos destacados', 'Diametro Externo', 'cadpro.Diametro1', 'Par3', 'Largura', 'Diametro Interno', 'cadpro.Diametro2', 'Par4', 'Comprimento', 'Comprimento', NULL, 'Par5', 'Par1', 'Peso Especifico', 'cadpro.Coeficiente', 'Par9', 'Par2'),
    (4, 'Perfil Peso', '(V1 * V2) / 1000', '## x V1', 'Peso(KG)', '- Utilizar unidade de medida em KG e preencher os campos destacados', 'Comprimento', NULL, 'Par5', 'Comprimento', 'Peso Especifico', 'cadpro.coeficiente', 'Par4', 'Coeficiente', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (5, 'Bloco', '( V1 * V2 * V3 * V4 ) / 1000000', 'V1 x V2 x V3', 'Peso(KG)', '- Utilizar unidade de medida em KG e preencher os campos destacados', 'Altura', NULL, 'Par3', 'Altura', 'Largura', NULL, 'Par4', 'Largura', 'Comprimento', NULL, 'Par5', 'Comprimento', 'Peso Especifico', 'cadpro.coeficiente', 'Par9', 'Coeficiente')
    ) AS t (codigo, descricao, formula, formatoimportacao, ds_resultado, observacao, ds_par1, def_par1, ft_par1, os_par1, ds_par2, def_par2, ft_par2, os_par2, ds_par3, def_par3, ft_par3, os_par3, ds_par4, def_par4, ft_par4, os_par4)
    WHERE NOT EXISTS (SELECT 1 FROM tb_formula f WHERE f.codigo = t.codigo)
    ORDER BY t.codigo;
END
$$
