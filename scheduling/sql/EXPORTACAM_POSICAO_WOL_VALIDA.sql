-- Whether position p_posicao can go to the nesting program: retorno 1 with the values its command
-- file needs (the quantity truncated, the CAM sequence, its planned day, the order), else 0 with
-- the reason in mensagem. Of several CAM sequences or material lines, the lowest key serves. A
-- position without drawing code, or a CAM sequence without planned day, is refused: both go into
-- the file's name or text.
CREATE FUNCTION EXPORTACAM_POSICAO_WOL_VALIDA(p_posicao integer, OUT retorno integer, OUT desenho citext,
                                              OUT revisao citext, OUT fantasia citext, OUT caminho citext,
                                              OUT setmachine citext, OUT material citext,
                                              OUT espessura double precision, OUT maquinasgas citext,
                                              OUT qtd integer, OUT programa integer, OUT dataseq timestamp,
                                              OUT nrserv integer, OUT mensagem text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_cliente integer;
    v_achou boolean;
BEGIN
    retorno := 0;
    mensagem := '';
    SELECT ps.bruta, coalesce(ps.revisao, ''), trunc(ps.quant), ps.nrserv, o.cliente
    INTO desenho, revisao, qtd, nrserv, v_cliente
    FROM cadpos ps LEFT JOIN cados o ON o.nrserv = ps.nrserv
    WHERE ps.auto = p_posicao;
    IF rtrim(coalesce(desenho, '')) = '' THEN
        mensagem := 'A posição ' || p_posicao || ' esta sem o código do Desenho.';
        RETURN;
    END IF;
    SELECT c.fantasia, c.caminho INTO fantasia, caminho FROM cadcli c WHERE c.codicli = v_cliente LIMIT 1;
    IF rtrim(coalesce(fantasia, '')) = '' OR rtrim(coalesce(caminho, '')) = '' THEN
        mensagem := 'É necessário definir o nome fantasia do cliente e o campo caminho.';
        RETURN;
    END IF;
    SELECT p.machinecam, s.auto, s.data, true INTO setmachine, programa, dataseq, v_achou
    FROM cadseq s JOIN cadposto p ON p.codigo = s.posto
    WHERE s.posicao = p_posicao AND p.exportacam = 1
    ORDER BY s.auto LIMIT 1;
    IF v_achou IS NULL THEN
        mensagem := 'Operação de CAM não informada na posição ' || desenho;
        RETURN;
    END IF;
    IF rtrim(coalesce(setmachine, '')) = '' THEN
        mensagem := 'É necessário Informar um Codigo de Terminal na Operação CAM da posição ' || desenho;
        RETURN;
    END IF;
    IF dataseq IS NULL THEN
        mensagem := 'A sequência ' || programa || ' da Operação CAM da posição ' || desenho
                    || ' está sem data programada.';
        RETURN;
    END IF;
    maquinasgas := setmachine;
    v_achou := NULL;
    SELECT m.descricao, pr.altura, true INTO material, espessura, v_achou
    FROM cadositem i JOIN cadpro pr ON pr.codigo = i.codigo JOIN cadmatcam m ON m.auto = pr.automatcam
    WHERE i.autopos = p_posicao AND i.tipoproduto = '1'
    ORDER BY i.auto LIMIT 1;
    IF v_achou IS NULL THEN
        mensagem := 'É necessário definir uma Matéria Prima para a posição ' || desenho;
        RETURN;
    END IF;
    IF rtrim(coalesce(material, '')) = '' THEN
        mensagem := 'Matéria Prima da posição ' || desenho || ' sem Descrição.';
        RETURN;
    END IF;
    IF espessura IS NULL THEN
        mensagem := 'Matéria Prima da posição ' || desenho || ' sem Espessura.';
        RETURN;
    END IF;
    retorno := 1;
END
$$;
